// Termination requests on POSIX systems: the signals that end a session.
#include "platform/TerminationWatch.h"

#include <csignal>
#include <iterator>

namespace {

volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void RequestTermination(int)
{
    terminationRequested = 1;
}

constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
void (*previous[std::size(terminationSignals)])(int) = {};
int watches = 0;   // the watches alive; the outermost installs and removes the handler

}  // namespace

TerminationWatch::TerminationWatch()
{
    if (watches++ > 0) return;
    terminationRequested = 0;
    for (std::size_t i = 0; i < std::size(terminationSignals); ++i)
        previous[i] = std::signal(terminationSignals[i], RequestTermination);
}

TerminationWatch::~TerminationWatch()
{
    if (--watches > 0) return;
    for (std::size_t i = 0; i < std::size(terminationSignals); ++i)
        std::signal(terminationSignals[i], previous[i] == SIG_ERR ? SIG_DFL : previous[i]);
}

bool TerminationWatch::Requested()
{
    return terminationRequested != 0;
}
