// The options the game (velorin) and the simulator (velorin-sim) share, read
// the one way for both, so the same mistake gets the same message from either:
//   -h, --help       the usage
//   --seed N         digits only, 0 to 18446744073709551615
//   --lang ja|en     the texts' language
//   --stages FILE    a stage pack: a name with a '.' or a '/' (the simulator
//                    reads other --stages values as its autoplay range)
//   --record FILE, --replay FILE   an input record, written or played; not both
// Every option that takes a value, a program's own ones too, needs one that
// is not empty; --seed and --lang may be given again (the last counts), the
// three files only once. Each program walks its own arguments: an argument
// that IsHelp or TakesValue goes here (its value through ValueAfter, then
// Take), the others are the program's; Check ends the walk.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SharedOptions {
    bool help = false;                   // print the usage and stop
    std::optional<std::uint64_t> seed;   // the random generator's seed; the program's default when not given
    std::optional<Language> language;    // the texts' language; the program's default when not given
    std::string stagesFile;              // play this stage pack instead of the thirty stages
    std::string recordFile;              // write the input of every frame to this record
    std::string replayFile;              // play this record instead of reading the devices

    static bool IsHelp(const std::string& argument);

    // Whether name is one of the shared options that take a value.
    static bool TakesValue(const std::string& name);

    // Whether a --stages value names a stage pack file: it holds a '.' or a '/'.
    static bool NamesAPackFile(const std::string& value);

    // The message for an argument neither the shared options nor the program know.
    static std::string Unknown(const std::string& argument);

    // The value after the option at arguments[at], for any option that takes
    // one: moves at onto it. Nothing, with error set, when it is missing or empty.
    static std::optional<std::string> ValueAfter(const std::vector<std::string>& arguments, std::size_t& at,
                                                 std::string& error);

    // Reads the value of a shared option (TakesValue(name)); false, with error
    // set, when the value is wrong or the option repeats a file.
    bool Take(const std::string& name, const std::string& value, std::string& error);

    // What holds across the shared options once every argument is read: not
    // both --record and --replay. False, with error set, when it does not.
    bool Check(std::string& error) const;
};
