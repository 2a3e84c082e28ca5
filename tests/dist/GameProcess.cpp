/*
 * Judges a captured frame by its share of lit pixels, and polls a child process until it ends or
 * its time is up.
 */
#include "dist/GameProcess.h"

#include <csignal>
#include <thread>

#include <sys/wait.h>

bool ShowsTheTitle(const std::vector<std::uint32_t>& pixels)
{
    if (pixels.empty()) return false;
    std::size_t lit = 0;
    for (const std::uint32_t pixel : pixels)
        if ((pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) + (pixel & 0xff) > 24) ++lit;
    // More than 80% must be lit, reckoned in integers: of 1000 pixels, 801 pass and 800 do not.
    return lit * 10 > pixels.size() * 8;
}

int WaitForExit(pid_t child, Clock::duration limit)
{
    const Clock::time_point end = Clock::now() + limit;
    // A limit of zero skips the loop and goes straight to the kill.
    while (Clock::now() < end) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(child, SIGKILL);
    // Reaps the killed child, so no zombie is left.
    waitpid(child, nullptr, 0);
    return -1;
}
