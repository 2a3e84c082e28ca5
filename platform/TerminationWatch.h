// Requests from outside the window to end the game, which end it as the
// window's close box does (the stage reached is saved). On Linux: SIGTERM (a
// shutdown), SIGINT (Ctrl+C) and SIGHUP (the terminal closed). On Windows: the
// console's Ctrl+C, Ctrl+Break and close, the user logging off and the system
// shutting down; for those last three Windows ends the process once the
// handler returns, so the handler waits (a few seconds at most) until the
// watch goes away, after the main loop has saved. Made and destroyed on the
// main thread. Watches nest: a program that runs the game several times (the
// simulator's checks) holds one for its whole run, so a request that comes
// between two games is kept, and every game after it ends at once.
#pragma once

class TerminationWatch {
public:
    TerminationWatch();
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // Whether a request came since the watch was made.
    static bool Requested();
};
