// The game's command line: velorin [--help] [--version] [--seed N]
// [--lang ja|en] [--stages FILE] [--record FILE | --replay FILE]. Parse turns the
// arguments after the program name into options; main prints the usage, the
// version or the error and picks the exit status. All but --version are the
// options the simulator shares (SharedOptions), read and refused the same
// way. A new option of the game alone is a field here, a branch in Parse and
// a line in Usage.
#pragma once

#include "app/SharedOptions.h"

#include <optional>
#include <string>
#include <vector>

// The exit statuses of velorin.
constexpr int ExitPlayed = 0;          // the game ran and ended, or --help / --version
constexpr int ExitNoData = 1;          // no folder holds the game's data
constexpr int ExitBadArguments = 2;    // an unknown option, a missing value or a broken stage pack

// The seed is the clock's and the language the system's when not given.
struct GameOptions : SharedOptions {
    bool showVersion = false;    // print "Velorin <version>" and stop

    // Parses the arguments after the program name; on error returns nothing
    // and sets error to a one-line message naming the problem.
    static std::optional<GameOptions> Parse(const std::vector<std::string>& arguments, std::string& error);

    // The text --help prints: options, controls, the data search and the save.
    static std::string Usage();

    // "Velorin 1.0.0", the version given to the build.
    static std::string VersionLine();
};
