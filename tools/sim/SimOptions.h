// The simulator's command line:
//   velorin-sim [--dir DIR] [--seed N] [--frames N] [--input FILE | --replay FILE] [--trace FILE]
//               [--no-data] [--lang ja|en]
//   velorin-sim --autoplay [--stages A-B] [--record FILE] [--dir DIR] [--seed N] [--frames N]
//               [--trace FILE] [--no-data] [--lang ja|en]
//   velorin-sim --prove FILE | --check FILE [--dir DIR] [--seed N] [--no-data]
//   velorin-sim --time-attack STAGE --input FILE [--dir DIR] [--stages FILE] [--frames N]
//   velorin-sim --check-records FILE [--dir DIR] [--stages FILE]
//   velorin-sim --help
// --stages FILE (any value with a '.' or a '/') plays the stage pack in FILE
// instead of the thirty stages, with or without --autoplay; --stages A-B
// (digits) is the autoplay's range of stages. --prove FILE has the automatic
// player clear each stage of the pack and writes the input that did into the
// pack; --check FILE replays those proofs.
// Every run that plays the game keeps the player's records beside its save,
// as the game does. --time-attack STAGE plays one time-attack attempt at the
// stage (from 1) with the script as its input, and keeps a clear that is the
// stage's best; --check-records FILE replays every best of a records file.
// --autoplay lets the automatic player make the input instead of a script;
// it reports one line per stage on standard output and writes the trace only
// when --trace names a file. --replay runs an input record like --input, with
// the seed and the progress file its header names. Both write a progress file
// before the game starts, so without --dir they run in a private temporary
// folder and the caller's StageData.dat is never touched. A folder without
// data/ is refused unless --no-data says the game may run without its files.
// --help, --seed, --lang, --stages FILE, --record and --replay are the options
// the game shares (app/SharedOptions.h): they are read, and refused with the
// same messages, as the game reads them; no option takes an empty value.
// The game's texts stay Japanese, as the game first drew them, unless --lang
// says otherwise: the player's locale never changes a run.
#pragma once

#include "platform/platform.h"
#include "core/GameState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SimOptions {
    bool help = false;              // print the usage and stop
    std::string dir = ".";          // the working directory the game runs in
    bool dirGiven = false;          // --dir was given
    std::uint64_t seed = 1;         // seed of the platform's random generator
    bool seedGiven = false;         // --seed was on the command line
    std::int64_t frames = 100000;   // stop after this many main-loop frames, at least 1
    std::string inputFile;          // empty: no input at all
    bool replay = false;            // inputFile is a record: seed and progress file from its header
    std::string traceFile;          // empty: standard output (autoplay: no trace)
    bool noData = false;            // run even when the folder has no data/
    Language language = Language::Japanese;   // of the texts the game draws

    bool autoplay = false;          // the automatic player makes the input
    int firstStage = 0;             // autoplay: the stages to clear, 0-based, inclusive
    int lastStage = 29;
    std::string recordFile;         // autoplay: where the input it made is written
    bool stagesGiven = false;       // --stages A-B was given
    bool endWhenCleared = false;    // autoplay: the run ends once its last stage is cleared

    // ---- stage packs
    std::string stagesFile;         // --stages FILE: the pack played instead of the thirty stages
    std::string proveFile;          // --prove FILE
    std::string checkFile;          // --check FILE

    // ---- the player's records
    std::int32_t timeAttackStage = 0;   // --time-attack STAGE, 1-based; 0: none
    std::string checkRecordsFile;       // --check-records FILE
    bool framesGiven = false;           // --frames was given
    std::shared_ptr<const StagePack> pack;       // the pack read (RunSetup); null: the thirty stages
    std::string progressFile = ProgressFileName; // the progress file of the stages played

    // The pack file the run reads, whichever option named it; empty: none.
    const std::string& PackFile() const
    {
        return !stagesFile.empty() ? stagesFile : !proveFile.empty() ? proveFile : checkFile;
    }

    // Parses the arguments after the program name; on error returns nothing
    // and sets error to a one-line message naming the problem.
    static std::optional<SimOptions> Parse(const std::vector<std::string>& arguments, std::string& error);

    // The text --help prints.
    static const char* Usage();
};
