// Termination requests on Windows: the console's control events. The window's
// own end-of-session messages are the SDL side's (SessionWatch).
#include "platform/TerminationWatch.h"

#include <atomic>

#include <windows.h>

namespace {

constexpr DWORD longestWaitMs = 4000;   // Windows allows 5 s before it ends the process
constexpr DWORD waitStepMs = 10;

std::atomic<bool> requested{false};
std::atomic<bool> watching{false};
int watches = 0;   // the watches alive; the outermost installs and removes the handler

BOOL WINAPI ControlEvent(DWORD event)
{
    requested = true;
    // Ctrl+C and Ctrl+Break leave the process running: the main loop ends it.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Close, log-off and shutdown end the process as soon as this returns.
    for (DWORD waited = 0; watching && waited < longestWaitMs; waited += waitStepMs) ::Sleep(waitStepMs);
    return TRUE;
}

}  // namespace

TerminationWatch::TerminationWatch()
{
    if (watches++ > 0) return;
    requested = false;
    watching = true;
    ::SetConsoleCtrlHandler(ControlEvent, TRUE);
}

TerminationWatch::~TerminationWatch()
{
    if (--watches > 0) return;
    watching = false;
    ::SetConsoleCtrlHandler(ControlEvent, FALSE);
}

bool TerminationWatch::Requested()
{
    return requested;
}
