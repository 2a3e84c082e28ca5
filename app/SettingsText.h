// The player's settings as text a person can edit: one `name = value` a line,
// lines that start with '#' are comments, blank lines are allowed. Reading
// takes the names it knows and says, a line each, what it could not take;
// writing changes only the values of the names it knows, in place, and adds
// the names missing at the end, so comments, unknown names and the player's
// own spelling of values survive. Knows nothing of files: the window's game
// keeps the text in a file (SettingsFile), the page may keep it elsewhere.
#pragma once

#include "app/Settings.h"

#include <string>
#include <string_view>
#include <vector>

class SettingsText {
public:
    explicit SettingsText(std::string text);

    // Why the text is no settings text at all (a byte that is no text, or
    // not UTF-8), completing "the settings file ..."; "" when it is text.
    // Such a text is neither read nor ever written over.
    std::string Junk() const;

    // The defaults, with the value of each known name that reads well (the
    // last line of a name holds). Adds a line in plain words to problems for
    // each value that does not (its default is used), each line that is not
    // `name = value` or names no setting (it is kept as it is), and each key
    // or button given to two actions (the one the player changed from the
    // game's own, or else the later one, keeps its default).
    Settings Read(std::vector<std::string>& problems) const;

    // The text with settings in it: each line of a known name whose value
    // does not already read as the setting gets the setting's value, the rest
    // of the line as it was; names the text lacks are added at the end, in
    // its line ends. Every other byte stays as it was.
    std::string Written(const Settings& settings) const;

private:
    struct Line {
        std::size_t begin = 0;       // where the line starts in text
        std::size_t end = 0;         // where its line end starts
        std::size_t valueBegin = 0;  // the value, white space trimmed; 0, 0 for no value
        std::size_t valueEnd = 0;
        int field = -1;              // the known name it sets; -1 for none
        bool setting = false;        // a `name = value` line
    };

    std::vector<Line> Lines() const;
    std::string_view Value(const Line& line) const;

    std::string text;
};
