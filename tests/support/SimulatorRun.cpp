/*
 * Runs a program through the shell, reads its output back from the files it was sent to, and picks
 * numbers and lists out of that text by key.
 */
#include "support/SimulatorRun.h"

#include "support/TestWorld.h"

#include <cstdlib>
#include <sys/wait.h>

SimulatorRun RunProgramFile(const std::string& command, const std::string& arguments)
{
    const std::string line = command + " " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(line.c_str());
    SimulatorRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileText("out.txt");
    run.err = ReadFileText("err.txt");
    return run;
}

SimulatorRun RunSimulatorProgram(const std::string& arguments, const std::string& shellPrefix)
{
    return RunProgramFile(shellPrefix + "\"" + VELORIN_SIM + "\"", arguments);
}

long NumberAfter(const std::string& line, const std::string& key, std::size_t from)
{
    const std::size_t at = line.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -999999;
    // The 3 covers the two quotes and the colon: in "stage":2 parsing starts 8 characters on, at
    // the 2.
    return std::strtol(line.c_str() + at + key.size() + 3, nullptr, 10);
}

std::string ListAfter(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find("\"" + key + "\":[");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 3;
    // The 1 counts the closing bracket in; an unclosed list gives the rest of the line.
    return line.substr(start, line.find(']', start) - start + 1);
}
