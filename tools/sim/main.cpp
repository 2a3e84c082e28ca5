// velorin-sim: the real game on the headless backend, as fast as the machine
// allows, driven by an input script and writing a trace of every frame; or,
// with --autoplay, played by the automatic player.
#include "platform/headless/QuotedToken.h"
#include "platform/ProcessEnvironment.h"
#include "platform/TerminationWatch.h"
#include "tools/sim/Autoplayer.h"
#include "tools/sim/ForkedRun.h"
#include "tools/sim/PackProver.h"
#include "tools/sim/ProofChecker.h"
#include "tools/sim/RecordsChecker.h"
#include "tools/sim/RunRecords.h"
#include "tools/sim/RunSetup.h"
#include "tools/sim/Simulation.h"
#include "tools/sim/TimeAttackRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

constexpr int badArguments = 2;
constexpr int failedAfterTheRun = 1;

// Each line of the message on a line of its own (a broken pack has one a problem).
void Say(const std::string& message)
{
    std::size_t start = 0;
    do {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        std::fprintf(stderr, "velorin-sim: %.*s\n", static_cast<int>(end - start), message.c_str() + start);
        start = end + 1;
    } while (start < message.size());
}

int Refuse(const std::string& message)
{
    Say(message);
    return badArguments;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::optional<SimOptions> options = SimOptions::Parse(ProgramArguments(argc, argv), error);
    if (!options) return Refuse(error);
    if (options->help) {
        std::fputs(SimOptions::Usage(), stdout);
        return 0;
    }
    // For the whole run: a signal ends every game still to come (the checks and
    // proofs run one a stage), not just the one it came in.
    const TerminationWatch termination;
    const std::string traceFile = options->traceFile;
    RunSetup setup;
    if (!setup.Prepare(*options, error)) return Refuse(error);
    for (const std::string& note : setup.Notes()) Say(note);

    // Proving and checking report a line a stage on standard output and write no trace.
    if (!options->proveFile.empty()) {
        PackProver prover(*options, std::cout);
        const int status = prover.Run();
        if (status != 0) Say(prover.Failure());
        return status;
    }
    if (!options->checkFile.empty()) {
        ProofChecker checker(*options, std::cout);
        const int status = checker.Run();
        if (status != 0) Say(checker.Failure());
        return status;
    }

    // So does checking a records file; a time-attack attempt reports its one line.
    if (!options->checkRecordsFile.empty()) {
        RecordsChecker checker(*options, setup.RecordsToCheck(), std::cout);
        const int status = checker.Run();
        if (status != 0 && !checker.Failure().empty()) Say(checker.Failure());
        return status;
    }
    if (options->timeAttackStage > 0) {
        RunRecords records;
        TimeAttackRun attempt(*options, *setup.Input().script, std::cout);
        const int status = attempt.Run(records);
        if (status != 0 && !attempt.Failure().empty()) Say(attempt.Failure());
        return status;
    }

    // Autoplay reports on standard output, so its trace goes only to a file.
    std::ofstream file;
    std::ostream* trace = options->autoplay ? nullptr : &std::cout;
    if (!traceFile.empty() && ForkedRun::Resume()) {
        trace = nullptr;
    } else if (!traceFile.empty()) {
        file.open(PathOfUtf8(traceFile), std::ios::binary);
        if (!file) return Refuse("cannot write trace file " + QuotedToken(traceFile));
        trace = &file;
    }

    if (trace == &std::cout) BinaryStandardOutput();
    std::ios::sync_with_stdio(false);
    int status = 0;
    // The player's records are kept beside the run's save, as the game keeps them.
    RunRecords records;
    if (options->autoplay) {
        Autoplayer player(*options, std::cout, &records);
        status = player.Run(trace);
        std::cout.flush();
        if (status != 0 && !player.Failure().empty()) Say(player.Failure());
    } else {
        const SimResult result = RunSimulation(*options, setup.Input(), trace, &records);
        for (const std::string& warning : result.warnings) Say("warning: " + warning);
        if (result.status != 0 && !result.error.empty()) Say(result.error);
        status = result.status;
    }

    // The trace's last bytes leave with the close; a run that went well says
    // so only once they are out.
    if (file.is_open()) {
        errno = 0;
        file.close();
        if (file.fail() && status == 0) {
            Say("writing the trace to " + QuotedToken(traceFile) + " failed at its end" +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
            status = failedAfterTheRun;
        }
    }
    return status;
}
