#include "platform/replay/RecordWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    // Not waiting for a reader: a named pipe that nobody reads is refused at once.
    file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0 || ::fcntl(file, F_SETFL, 0) != 0) {
        const int reason = errno;
        error = "cannot write the record '" + path + "': " +
                (reason == ENXIO ? std::string("no program reads the pipe") : std::strerror(reason));
        if (file >= 0) ::close(file);
        file = -1;
        return false;
    }
    this->path = path;
    seekable = S_ISREG(status.st_mode);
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
    errno = 0;
    if (::pwrite(file, line.data(), line.size(), loadingOffset) != static_cast<ssize_t>(line.size()))
        Fail(errno != 0 ? std::strerror(errno) : "the loading line was cut short");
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
    if (seekable && failure.empty() && ::fsync(file) != 0) Fail(std::strerror(errno));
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
    } else if (seekable && done > 0 && ::ftruncate(file, static_cast<off_t>(size)) != 0) {
        // The part-line stays; a reader stops at it.
    }
}

void RecordWriter::Fail(const std::string& reason)
{
    if (failure.empty()) failure = "cannot write the record '" + path + "': " + reason;
}
