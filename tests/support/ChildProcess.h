// Test support: work run in a forked child, so that it may change its user,
// its limits or be killed without touching the test process. When the tests
// run as root, asPlainUser makes the child the user "nobody" first, so file
// permissions bind it as they bind a player.
#pragma once

#include <functional>
#include <string>

struct ChildOutcome {
    int status = -1;        // exit status; -1 when the child did not exit normally
    int signal = 0;         // the signal that ended it, if one did
    std::string report;     // what work returned
};

ChildOutcome RunInChild(const std::function<std::string()>& work, bool asPlainUser = false);
