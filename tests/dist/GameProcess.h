// Test support: the real game as a child process watched from outside, as a
// player's desktop sees it: whether its window shows the title, and how its
// process ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include <sys/types.h>

using Clock = std::chrono::steady_clock;

// The title picture covers the whole window; the loading logo leaves most of it black.
bool ShowsTheTitle(const std::vector<std::uint32_t>& pixels);

// The child's exit status once it ends within the limit; -1 otherwise (it is then killed).
int WaitForExit(pid_t child, Clock::duration limit);
