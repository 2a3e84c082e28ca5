/*
 * Reads the named records file within its size limit, parses it, and lets the parser's state
 * decide between refusing and going on; what is accepted must then carry the hash of the stages
 * being played. Refusals leave through error, while the problems of a partly read file go to notes
 * and do not stop the check.
 */
#include "tools/sim/RecordsToCheck.h"

#include "platform/AssetFile.h"
#include "platform/headless/QuotedToken.h"
#include "play/StagePack.h"

namespace {

// Why records kept for the stages with hash `kept` cannot be checked on the
// stages played; empty when they are the same.
std::string StagesProblem(const SimOptions& options, const std::string& named, const std::string& kept)
{
    const std::string builtIn = StagePack::BuiltIn().ContentHash();
    const std::string played = options.pack ? options.pack->ContentHash() : builtIn;
    if (kept == played) return "";
    if (kept.empty()) return named + " does not say which stages its records are for (no stages line)";
    // Reached only with a pack loaded: without one, played equals builtIn, and records of the
    // built-in stages have already returned above.
    if (kept == builtIn)
        return named + " holds the records of the game's thirty stages, not of the stage pack " +
               QuotedToken(options.PackFile()) + ": leave out --stages";
    const std::string playedNow =
        options.pack ? "the stage pack " + QuotedToken(options.PackFile()) + " (" + played + ")" : "the game's thirty stages";
    return named + " holds the records of a stage pack whose content hash is " + kept + ", not of " + playedNow +
           ": give that pack with --stages FILE (its progress file is StageData-" + kept + ".dat)";
}

}  // namespace

bool ReadRecordsToCheck(const SimOptions& options, RecordsReading& reading, std::vector<std::string>& notes,
                        std::string& error)
{
    const std::string named = "--check-records " + QuotedToken(options.checkRecordsFile);
    const AssetFile file = ReadAssetFile(options.checkRecordsFile, RecordsText::maxBytes);
    if (!file.Read()) {
        error = file.Refusal(named);
        return false;
    }
    reading = RecordsText::Parse(file.bytes);
    // Only the first problem goes into a refusal, which keeps it to one line.
    const std::string first = reading.problems.empty() ? "" : " (" + reading.problems.front() + ")";
    switch (reading.state) {
    case RecordsReading::State::Read:
        break;
    case RecordsReading::State::Partly:
        for (const std::string& problem : reading.problems) notes.push_back(named + ": " + problem);
        // The count can exceed the problems listed: with 12 counted and 10 listed, ten notes are
        // followed by one saying there are 2 more.
        if (reading.problemCount > reading.problems.size())
            notes.push_back(named + ": and " + std::to_string(reading.problemCount - reading.problems.size()) +
                            " more problems");
        notes.push_back(named + ": what could be read is checked");
        break;
    case RecordsReading::State::Unreadable:
        error = named + " is no records file" + first;
        return false;
    case RecordsReading::State::Newer:
        error = named + " is from a newer version of the game (velorin-records " + std::to_string(reading.version) +
                "), which this one cannot check";
        return false;
    case RecordsReading::State::TooLarge:
        error = named + " is larger than the " + std::to_string(RecordsText::maxBytes) + " bytes a records file may be";
        return false;
    }
    // A file read in part gets here too, so notes may already hold its problems when the hash
    // refuses it.
    error = StagesProblem(options, named, reading.records.stagesHash);
    return error.empty();
}
