#include "tools/sim/ForkedRun.h"

#include "platform/TerminationWatch.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How often the original, waiting for its copy, looks for a termination request.
constexpr int watchIntervalMs = 50;

// Set in a copy as soon as it is forked.
bool inCopy = false;

// In the copy: the signals that end a session end it at once (it holds nothing
// worth saving), and so does its original's end.
void EndWithTheOriginal(pid_t original)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != original) ::_exit(3);   // the original ended before the line above
}

}  // namespace

ForkedRun::Side ForkedRun::Start(const std::function<std::string()>&, std::string& report, std::string& error)
{
    report.clear();
    error.clear();
    int ends[2];
    if (::pipe(ends) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return Side::Original;
    }
    const pid_t original = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::string("cannot fork: ") + std::strerror(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return Side::Original;
    }
    if (child == 0) {
        inCopy = true;
        EndWithTheOriginal(original);
        ::close(ends[0]);
        writeEnd = ends[1];
        return Side::Copy;
    }

    // The original reads until the copy closes its end, then reaps it; a
    // termination request ends the copy at once.
    ::close(ends[1]);
    char buffer[65536];
    bool interrupted = false;
    for (;;) {
        if (TerminationWatch::Requested()) {
            ::kill(child, SIGKILL);
            interrupted = true;
            break;
        }
        pollfd waiting{ends[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, watchIntervalMs);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        const ssize_t got = ready < 0 ? -1 : ::read(ends[0], buffer, sizeof buffer);
        if (got > 0) {
            report.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (interrupted) {
        report.clear();
        error = "interrupted";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        report.clear();
        error = WIFSIGNALED(status) ? "the copy of the game died of signal " + std::to_string(WTERMSIG(status))
                                    : "the copy of the game ended without a report";
    }
    return Side::Original;
}

std::optional<std::string> ForkedRun::Resume()
{
    return std::nullopt;
}

bool ForkedRun::InCopy()
{
    return inCopy;
}

void ForkedRun::Finish(const std::string& report)
{
    std::size_t sent = 0;
    while (sent < report.size()) {
        const ssize_t put = ::write(writeEnd, report.data() + sent, report.size() - sent);
        if (put < 0) {
            if (errno == EINTR) continue;
            ::_exit(3);
        }
        sent += static_cast<std::size_t>(put);
    }
    ::close(writeEnd);
    ::_exit(0);
}
