// Termination requests on POSIX systems: the signals that end a session.
#include "platform/TerminationWatch.h"

#include <csignal>
#include <iterator>

namespace {

// A signal handler may interrupt any instruction; this type is written in one piece, and volatile
// makes each check read it again.
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void RequestTermination(int)
{
    terminationRequested = 1;
}

constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Entry i holds the handler that terminationSignals[i] had before.
void (*previous[std::size(terminationSignals)])(int) = {};

}  // namespace

TerminationWatch::TerminationWatch()
{
    terminationRequested = 0;
    for (std::size_t i = 0; i < std::size(terminationSignals); ++i)
        previous[i] = std::signal(terminationSignals[i], RequestTermination);
}

TerminationWatch::~TerminationWatch()
{
    // SIG_ERR marks a failed installation and is no handler, so the default action is set instead.
    for (std::size_t i = 0; i < std::size(terminationSignals); ++i)
        std::signal(terminationSignals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
}

bool TerminationWatch::Requested()
{
    return terminationRequested != 0;
}
