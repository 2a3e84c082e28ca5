/*
 * Runs a function in a forked child and brings its string back through a pipe, which the parent
 * drains before it reaps the child for its exit status or signal.
 */
#include "support/ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

bool BecomePlainUser()
{
    if (geteuid() != 0) return true;
    // Groups go before the user, because setuid gives up the right to change them.
    return setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0;
}

}  // namespace

ChildOutcome RunInChild(const std::function<std::string()>& work, bool asPlainUser)
{
    // Flushing before the fork keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report = (asPlainUser && !BecomePlainUser()) ? "cannot become a plain user" : work();
        std::size_t done = 0;
        while (done < report.size()) {
            const ssize_t written = write(channel[1], report.data() + done, report.size() - done);
            if (written <= 0) break;
            done += static_cast<std::size_t>(written);
        }
        std::fflush(nullptr);
        _exit(0);
    }
    // The parent must close its own write end, or read would never see end of file.
    close(channel[1]);
    ChildOutcome outcome;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0) outcome.report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}
