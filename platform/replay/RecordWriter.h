// Writes an input record while the game runs: the header first, then one
// input-script line per run of frames that hold the same input (ranges
// merged), handed to the system once a second of frames and when the record
// is finished. Every write carries whole lines, so a record cut at any moment,
// even by SIGKILL, is a valid script up to its last write. A run still going
// at a write is written up to there and goes on in a new line.
// Every write, the final sync and the close are checked: the first failure (a
// full disk) stops the writing and is kept for the owner to report, while the
// game goes on. A pipe takes the record too; its loading line stays unknown.
// Not thread-safe: its owner serialises the calls.
#pragma once

#include "platform/headless/InputScript.h"
#include "platform/replay/RecordHeader.h"

#include <cstdint>
#include <optional>
#include <string>

class RecordWriter {
public:
    static constexpr std::int64_t framesBetweenWrites = 60;

    RecordWriter() = default;
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Creates (or empties) the file and writes the header; false with a
    // one-line error when the file cannot be written.
    bool Open(const std::string& path, const RecordHeader& header, std::string& error);
    bool IsOpen() const { return file >= 0; }
    // Why writing stopped, as one line naming the file; empty while all is well.
    const std::string& Failure() const { return failure; }

    // The input held on one frame of the frame clock; frames come in order.
    void AddFrame(std::int64_t frame, const InputState& held);
    // Fills in the header's loading line, in place.
    void SetLoadingFrames(std::int64_t frames);
    // Hands every finished line, and the run going on, to the system.
    void Write();
    // Writes what is left and closes the file.
    void Finish();

private:
    void EndRun();
    void WriteAll(const std::string& text);
    void Fail(const std::string& reason);   // keeps the first failure

    int file = -1;
    std::string path;
    bool seekable = false;                    // a regular file: the loading line is filled in, the data synced
    std::uint64_t size = 0;                   // bytes written whole so far
    std::string failure;
    std::int64_t loadingOffset = 0;           // where the loading line starts in the file
    std::optional<InputScript::Rule> run;     // the frames holding the same input so far
    std::string lines;                        // finished lines not written yet
    std::int64_t lastWrite = 0;               // the frame of the last write
};
