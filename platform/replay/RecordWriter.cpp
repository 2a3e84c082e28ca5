#include "platform/replay/RecordWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        error = "cannot write the record '" + path + "': " + std::strerror(errno);
        return false;
    }
    const std::string text = header.ToText();
    // The loading line is the header's last: it is filled in once the loading screen is over.
    loadingOffset = static_cast<std::int64_t>(text.size() - RecordHeader::LoadingLine(header.loadingFrames).size());
    WriteAll(text);
    run.reset();
    lines.clear();
    lastWrite = 0;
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
    if (!IsOpen()) return;
    const std::string line = RecordHeader::LoadingLine(frames);
    // Same width as the placeholder, so the lines after it stay where they are.
    if (::pwrite(file, line.data(), line.size(), loadingOffset) < 0) return;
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
    ::close(file);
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
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(file, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;   // a full disk: the record keeps what it has
        done += static_cast<std::size_t>(written);
    }
}
