#include "platform/replay/RecordWriter.h"

#include "platform/replay/RecordFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

std::string RuleLine(const InputScript::Rule& rule)
{
    InputScript one;
    one.rules.push_back(rule);
    return one.ToText();
}

}  // namespace

RecordWriter::~RecordWriter()
{
    Finish();
}

bool RecordWriter::Open(const std::string& path, const RecordHeader& header, std::string& error)
{
    Finish();
    failure.clear();
    std::string reason;
    file = OpenRecordFile(path, seekable, reason);
    if (file < 0) {
        error = "cannot write the record '" + path + "': " + reason;
        return false;
    }
    this->path = path;
    const std::string text = header.ToText();
    // The loading line is the header's last: it is filled in once the loading screen is over.
    loadingOffset = static_cast<std::int64_t>(text.size() - RecordHeader::LoadingLine(header.loadingFrames).size());
    run.reset();
    lines.clear();
    lastWrite = 0;
    size = 0;
    WriteAll(text);
    if (!failure.empty()) {
        error = failure;
        ::close(file);
        file = -1;
        return false;
    }
    return true;
}

void RecordWriter::AddFrame(std::int64_t frame, const InputState& held)
{
    if (!IsOpen()) return;
    const bool continues = run && run->to + 1 == frame && run->held == held;
    if (continues) {
        run->to = frame;
    } else {
        EndRun();
        if (held != InputState{}) {
            InputScript::Rule rule;
            rule.from = rule.to = frame;
            rule.held = held;
            rule.setsStick = held.stickX != 0 || held.stickY != 0;
            run = rule;
        }
    }
    if (frame - lastWrite >= framesBetweenWrites) {
        lastWrite = frame;
        Write();
    }
}

void RecordWriter::SetLoadingFrames(std::int64_t frames)
{
    if (!IsOpen() || !seekable || !failure.empty()) return;
    const std::string line = RecordHeader::LoadingLine(frames);
    // Same width as the placeholder, so the lines after it stay where they are.
    std::string reason;
    if (!WriteRecordAt(file, line, loadingOffset, reason)) Fail(reason);
}

void RecordWriter::Write()
{
    if (!IsOpen()) return;
    EndRun();
    WriteAll(lines);
    lines.clear();
}

void RecordWriter::Finish()
{
    if (!IsOpen()) return;
    Write();
    std::string reason;
    if (seekable && failure.empty() && !SyncRecordFile(file, reason)) Fail(reason);
    if (::close(file) != 0 && failure.empty()) Fail(std::strerror(errno));
    file = -1;
}

void RecordWriter::EndRun()
{
    if (!run) return;
    lines += RuleLine(*run);
    run.reset();
}

void RecordWriter::WriteAll(const std::string& text)
{
    // After a failure the record keeps the whole lines it has (a part of a
    // line written before the disk filled is cut off again); nothing more is tried.
    std::size_t done = 0;
    while (failure.empty() && done < text.size()) {
        const ssize_t written = ::write(file, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) Fail(std::strerror(errno));
        if (written == 0) Fail("the file took no more");
        if (written > 0) done += static_cast<std::size_t>(written);
    }
    if (failure.empty()) {
        size += done;
    } else if (seekable && done > 0 && !CutRecordFile(file, size)) {
        // The part-line stays; a reader stops at it.
    }
}

void RecordWriter::Fail(const std::string& reason)
{
    if (failure.empty()) failure = "cannot write the record '" + path + "': " + reason;
}
