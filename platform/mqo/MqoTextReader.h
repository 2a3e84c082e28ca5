// Walks a Metasequoia text document line by line and reads the tokens of the
// current line. Every read checks its bounds and reports failure instead of
// reading past the line, so the grammar above it can stop at the first fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class MqoTextReader {
public:
    explicit MqoTextReader(std::string_view text);

    // ---- lines
    // Moves to the next line as it stands (only its CR LF or LF removed);
    // false at the end of the text.
    bool NextRawLine();
    // Moves to the next line that holds more than blanks and trims its
    // blanks; false at the end of the text.
    bool NextLine();
    std::string_view Line() const { return line_; }
    bool OpensChunk() const;                // the line ends in `{`
    bool ClosesChunk() const;               // the line is `}` alone
    // The current line opened a chunk: moves to the line that closes it,
    // nested chunks included. False when the text ends first.
    bool SkipChunk();
    // Bytes not yet read: no count can ask for more lines than this.
    std::size_t RemainingBytes() const { return text_.size() - next_; }

    // ---- tokens of the current line (each skips the blanks before it)
    bool AtLineEnd();
    bool ReadWord(std::string_view& word);  // letters, digits and underscores
    bool ReadQuoted(std::string& text);     // bytes between double quotes, as they are
    bool ReadFloat(float& value);
    bool ReadInt(std::int64_t& value);
    bool ReadCount(std::size_t& count);     // a non-negative integer
    bool Consume(char c);
    // Just after a `(`: moves past its matching `)`, stepping over quoted text.
    bool SkipParenthesised();

private:
    void SkipBlanks();
    bool AtNumberEnd() const;

    std::string_view text_;
    std::size_t next_ = 0;                  // start of the next line in text_
    std::string_view line_;
    std::size_t pos_ = 0;                   // read position in line_
};
