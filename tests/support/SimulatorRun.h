// Test support for the simulator: running build/velorin-sim as a program, and
// reading values out of its trace lines.
#pragma once

#include <cstddef>
#include <string>

struct SimulatorRun {
    int status = -1;   // exit status, -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs a program (a shell command line: it may start with variable
// assignments) with the arguments in the working directory, which gets its
// output streams as out.txt and err.txt.
SimulatorRun RunProgramFile(const std::string& command, const std::string& arguments);

// RunProgramFile for velorin-sim; shellPrefix, when given, runs in the same
// shell first (limits, signal dispositions).
SimulatorRun RunSimulatorProgram(const std::string& arguments, const std::string& shellPrefix = "");

// The number after "key": in a trace line (searched from `from`), or -999999.
long NumberAfter(const std::string& line, const std::string& key, std::size_t from = 0);

// The list after "key": in a trace line, brackets included, or "".
std::string ListAfter(const std::string& line, const std::string& key);
