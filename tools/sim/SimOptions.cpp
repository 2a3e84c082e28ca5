/*
 * Turns the argument list into a SimOptions, or into a one-line refusal. Parse walks the arguments
 * once, sorting them into the simulator's own options and those it hands to SharedOptions, then
 * copies the shared results over. Conflicts between options are judged after that, on the merged
 * values, so the order of options on the command line does not decide whether they go together. An
 * empty file name, or stage 0 for a time attack, stands for an option that was not given, and the
 * clash checks rest on that.
 */
#include "tools/sim/SimOptions.h"

#include "app/SharedOptions.h"
#include "platform/ParseNumber.h"
#include "platform/headless/QuotedToken.h"
#include "play/StagePackReader.h"

namespace {

// "A-B" or a single stage "A", both within 0..29 and A <= B.
bool ParseStages(const std::string& text, int& first, int& last)
{
    // The first dash splits the text: "3-7" gives 3 and 7, while "5" has no dash and gives 5 for
    // both ends.
    const std::size_t dash = text.find('-');
    const std::string_view view(text);
    if (dash == std::string::npos) {
        if (!ParseNumber(view, first)) return false;
        last = first;
    } else if (!ParseNumber(view.substr(0, dash), first) || !ParseNumber(view.substr(dash + 1), last)) {
        return false;
    }
    // Two bounds are enough for both numbers: first <= last together with last below maxStages
    // also keeps first below it. A reversed range such as "7-3" parses and fails here.
    return first >= 0 && last < static_cast<int>(StagePackReader::maxStages) && first <= last;
}

// The simulator's own options that take a value.
bool TakesValue(const std::string& name)
{
    // Parse must have a branch for a name listed here: its final else takes whatever is left as
    // --prove or --check, so a new name without a branch would be stored as a pack to check.
    return name == "--dir" || name == "--frames" || name == "--input" || name == "--trace" || name == "--prove" ||
           name == "--check" || name == "--time-attack" || name == "--check-records";
}

// Shared by the parser, for text that is no range, and by Clash, for a range that parsed but goes
// past the thirty stages, so both refusals read the same.
std::string StagesRefusal(const std::string& value)
{
    return "--stages needs A-B with 0 <= A <= B <= 29, not " + QuotedToken(value);
}

// What --time-attack and --check-records do not go with; empty when nothing.
std::string RecordsClash(const SimOptions& options)
{
    // otherMode gathers what both records modes refuse. --dir, --lang and a pack file are not in
    // it, as both modes accept them; what just one of the modes refuses is tested in its own
    // branch.
    const bool proving = !options.proveFile.empty() || !options.checkFile.empty();
    const bool otherMode = options.autoplay || proving || options.stagesGiven || !options.recordFile.empty() ||
                           options.seedGiven || options.noData;
    // replay is tested by itself because Parse also stores a --replay file in inputFile; without
    // the test, a record would pass as the attempt's script. The missing --input is reported after
    // the mix, so "--time-attack 3 --autoplay" is told what the mode takes, not that it needs a
    // script.
    if (options.timeAttackStage > 0) {
        if (otherMode || options.replay || !options.checkRecordsFile.empty() || !options.traceFile.empty())
            return "--time-attack takes only --input, --dir, --stages FILE, --frames and --lang";
        if (options.inputFile.empty()) return "--time-attack needs --input FILE, the attempt's input script";
    }
    // A replay needs no test of its own here, since its file is in inputFile. --time-attack
    // together with --check-records was already refused above, in the time-attack branch.
    if (!options.checkRecordsFile.empty() &&
        (otherMode || !options.inputFile.empty() || !options.traceFile.empty() || options.framesGiven))
        return "--check-records takes only --dir, --stages FILE and --lang";
    return {};
}

// What the options given together do not allow; empty when they go together.
std::string Clash(const SimOptions& options)
{
    // The records modes come first, so "--time-attack 2 --prove FILE" gets the time-attack message
    // and the checks below need not consider either mode's clashes.
    if (std::string clash = RecordsClash(options); !clash.empty()) return clash;
    // Without a pack the range is of the thirty stages; a pack's is checked once it is read.
    if (options.stagesGiven && options.stagesFile.empty() && options.lastStage >= stageCount)
        return StagesRefusal(std::to_string(options.firstStage) + "-" + std::to_string(options.lastStage));
    // --stages FILE and --replay are caught here through stagesFile and inputFile. Parse lets just
    // one of proveFile and checkFile be set, so the message can name the one in use.
    const bool proving = !options.proveFile.empty() || !options.checkFile.empty();
    if (proving && (options.autoplay || !options.inputFile.empty() || !options.stagesFile.empty() ||
                    options.stagesGiven || !options.recordFile.empty() || !options.traceFile.empty()))
        return std::string(!options.proveFile.empty() ? "--prove" : "--check") +
               " takes only --dir, --seed, --frames, --lang and --no-data";
    // With both --stages A-B and --record but no --autoplay, the message names --stages.
    if (!options.autoplay && (options.stagesGiven || !options.recordFile.empty()))
        return std::string(options.stagesGiven ? "--stages" : "--record") + " works only with --autoplay";
    // By now inputFile may hold either option's file, so replay decides which name the user sees.
    if (options.autoplay && !options.inputFile.empty())
        return std::string("--autoplay makes its own input and takes no ") + (options.replay ? "--replay" : "--input");
    // An empty string means the options go together; Parse tests for exactly that.
    return {};
}

}  // namespace

// A refusal returns nothing at all, so values already stored from earlier arguments are dropped
// with the local options and no half-filled result gets out.
std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& arguments, std::string& error)
{
    SimOptions options;
    SharedOptions shared;
    // A reference into options, so setting it in the loop is what the clash checks later read.
    bool& stagesGiven = options.stagesGiven;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Help does not end the loop: an unknown option after --help is still refused.
        if (SharedOptions::IsHelp(name)) {
            shared.help = true;
            continue;
        }
        // Flags without a value are settled before the value lookup below, which would otherwise
        // take the next argument as theirs.
        if (name == "--autoplay" || name == "--no-data") {
            (name == "--autoplay" ? options.autoplay : options.noData) = true;
            continue;
        }
        // An unknown name is refused before a value is looked for, so the message is about the
        // name and not about a missing value.
        if (!TakesValue(name) && !SharedOptions::TakesValue(name)) {
            error = SharedOptions::Unknown(name);
            return std::nullopt;
        }
        // The loop has no step of its own past a value; the index is handed over along with the
        // arguments for that.
        const std::optional<std::string> read = SharedOptions::ValueAfter(arguments, i, error);
        if (!read) return std::nullopt;
        const std::string& value = *read;
        // This test must stay ahead of the shared branch, because --stages is a shared option too
        // and a range would be taken there as a pack file. "2-9" is a range; "./2-9" has a slash
        // and goes on to the shared branch as a file. Both forms may be given together: the range
        // then counts the pack's stages.
        if (name == "--stages" && !SharedOptions::NamesAPackFile(value)) {
            // A second range is refused instead of replacing the first.
            if (stagesGiven || !ParseStages(value, options.firstStage, options.lastStage)) {
                error = StagesRefusal(value);
                return std::nullopt;
            }
            stagesGiven = true;
        } else if (SharedOptions::TakesValue(name)) {
            if (!shared.Take(name, value, error)) return std::nullopt;
        } else if (name == "--dir") {
            // A repeated --dir is not refused: the last one counts, as with --frames and --trace.
            options.dir = value;
            options.dirGiven = true;
        } else if (name == "--frames") {
            // Zero and negative counts are refused because the run's frame hook compares after a
            // frame has been played, so one frame is the least it can stop at.
            if (!ParseNumber(std::string_view(value), options.frames) || options.frames < 1) {
                error = "--frames needs a positive integer, not " + QuotedToken(value);
                return std::nullopt;
            }
            options.framesGiven = true;
        } else if (name == "--time-attack") {
            // The stages played are known once a pack is read: RunSetup checks the stage is one of them.
            if (options.timeAttackStage > 0 || !ParseNumber(std::string_view(value), options.timeAttackStage) ||
                options.timeAttackStage < 1) {
                error = "--time-attack needs one stage number from 1, not " + QuotedToken(value);
                return std::nullopt;
            }
        } else if (name == "--check-records") {
            // The name itself marks the option as given, so a second --check-records is refused
            // whatever file it names.
            if (!options.checkRecordsFile.empty()) {
                error = "--check-records names one records file, once";
                return std::nullopt;
            }
            options.checkRecordsFile = value;
        } else if (name == "--input") {
            // Catches a repeated --input. The pair of --input and --replay shows up after the
            // loop, since the replay file is held in shared until then.
            if (!options.inputFile.empty()) {
                error = "give one of --input and --replay, once";
                return std::nullopt;
            }
            options.inputFile = value;
        } else if (name == "--trace") {
            options.traceFile = value;
        } else {
            // Reached by --prove and --check alone, as the other names were handled or refused
            // above. Testing both fields refuses a repeat and a mix of the two.
            if (!options.proveFile.empty() || !options.checkFile.empty()) {
                error = "give one of --prove and --check, once";
                return std::nullopt;
            }
            (name == "--prove" ? options.proveFile : options.checkFile) = value;
        }
    }
    if (!shared.Check(error)) return std::nullopt;
    if (!shared.replayFile.empty() && !options.inputFile.empty()) {
        error = "give one of --input and --replay, once";
        return std::nullopt;
    }
    options.help = shared.help;
    // Without --seed the default 1 stays. seedGiven keeps "--seed 1" apart from that default,
    // which matters for a replay: a given seed wins over the one in the record.
    options.seed = shared.seed.value_or(options.seed);
    options.seedGiven = shared.seed.has_value();
    options.language = shared.language.value_or(options.language);
    options.stagesFile = shared.stagesFile;
    options.recordFile = shared.recordFile;
    // From here on a replay is an input file plus a flag. This has to come before Clash, which
    // reads both.
    if (!shared.replayFile.empty()) {
        options.inputFile = shared.replayFile;
        options.replay = true;
    }

    error = Clash(options);
    if (!error.empty()) return std::nullopt;
    return options;
}

// The text is kept in step by hand: the defaults it states, seed 1 and 100000 frames, repeat the
// initialisers in SimOptions, and the option list repeats what Parse accepts.
const char* SimOptions::Usage()
{
    return "usage: velorin-sim [--dir DIR] [--seed N] [--frames N] [--input FILE | --replay FILE] [--trace FILE]\n"
           "                   [--no-data] [--lang ja|en]\n"
           "       velorin-sim --autoplay [--stages A-B] [--record FILE] [--dir DIR] [--seed N] [--frames N]\n"
           "                   [--trace FILE] [--no-data] [--lang ja|en]\n"
           "       velorin-sim --prove FILE | --check FILE [--dir DIR] [--seed N] [--no-data]\n"
           "       velorin-sim --time-attack STAGE --input FILE [--dir DIR] [--frames N]\n"
           "       velorin-sim --check-records FILE [--dir DIR]\n"
           "All but --prove and --check take --stages FILE to play a stage pack instead of the thirty stages.\n"
           "Runs the game on the headless backend as fast as the machine allows and writes a trace of every\n"
           "frame as JSON lines. A run that plays keeps the player's records beside its save (Records.txt),\n"
           "as the game does.\n"
           "  --dir DIR      the folder the game runs in (its data/ and StageData.dat); default: this one,\n"
           "                 or with --replay and --autoplay a private temporary folder that sees this one's\n"
           "                 data/ (given, its StageData.dat is replaced by theirs)\n"
           "  --seed N       seed of the random generator (default 1)\n"
           "  --frames N     stop after N frames, N >= 1 (default 100000); a record's loading screen is\n"
           "                 stretched to at most N frames\n"
           "  --input FILE   input script, one rule a line: FROM[-TO] TOKEN ...; frames up to 1000000000000,\n"
           "                 at most 1000000 rules and 32 MiB, a regular file\n"
           "  --replay FILE  an input record: the input script with the seed and the progress file its header\n"
           "                 names; its loading screen may take at most 1000000 frames\n"
           "  --trace FILE   where the trace goes (default: standard output; with --autoplay: none)\n"
           "  --lang ja|en   the language of the game's texts (default ja, whatever the locale)\n"
           "  --autoplay     play by itself; --stages A-B (0..29) the stages to clear, --record FILE the input\n"
           "                 it made, as a record\n"
           "  --stages FILE  play the stage pack in FILE (a value with a '.' or a '/'; docs/stage-packs.md);\n"
           "                 with --autoplay, --stages A-B then counts the pack's stages\n"
           "  --prove FILE   let the automatic player clear each stage of the pack in FILE and write the input\n"
           "                 that did into it, as a proof; a line per stage, status 1 when one is not proven\n"
           "  --check FILE   replay the pack's proofs: a line per stage, status 1 when one does not hold\n"
           "  --time-attack STAGE  play one time-attack attempt at STAGE (from 1) once the game reached its\n"
           "                 title, the --input script from the attempt's frame 0; a clear that is the stage's\n"
           "                 best is kept in the records file (--frames N: give up after N frames of it);\n"
           "                 one line, status 1 when the stage is not cleared\n"
           "  --check-records FILE  replay every best of a records file, in a private temporary folder: a\n"
           "                 line per best, status 1 when one does not hold\n"
           "  --no-data      run even though the folder has no data/ (every file then fails to load)\n"
           "Exit status: 0 a normal end, 1 a stage not cleared (or not proven, or a proof that does not hold), a\n"
           "failed save, or a trace or record that could not be written once the game ran, 2 bad arguments, a\n"
           "broken script or pack, or a missing file or folder.\n";
}
