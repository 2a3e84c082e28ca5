#include "app/desktop/GameLauncher.h"

#include "GameVersion.h"
#include "app/KeptFiles.h"
#include "app/PlayerRecords.h"
#include "app/ProgramEntry.h"
#include "app/ReplaySaveFolder.h"
#include "core/GameState.h"
#include "platform/AssetFile.h"
#include "platform/headless/QuotedToken.h"
#include "platform/PlatformBackend.h"
#include "platform/platform.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/InputReplayer.h"
#include "platform/replay/RecordHeader.h"
#include "platform/sdl/SdlBackend.h"
#include "play/StagesInPlay.h"

#include <cstdio>
#include <filesystem>

namespace {


// The largest progress file a record carries whole (the game's own saves are a
// few digits); a larger one is refused rather than cut, so a replay always
// starts from what the recorded game read.
constexpr std::size_t maxRecordedProgress = 1024 * 1024;

constexpr int recordFailureStatus = 1;

int Run(std::unique_ptr<PlatformBackend> backend, const std::function<bool()>& afterFrame, PlayerSettings* player,
        PlayerRecords* records = nullptr)
{
    PlatformUseBackend(std::move(backend));
    const int status = RunProgram(afterFrame, player, records);
    PlatformUseBackend(nullptr);
    return status;
}

std::string ProgressPath()
{
    return Game.SaveFolder + ProgressFileInPlay();
}

// ---------------------------------------------------------------- recording

// The progress file whole, as the game will find it (nothing when there is
// none); false with a one-line error when it cannot go into a record.
bool ReadProgressText(std::optional<std::string>& text, std::string& error)
{
    std::string content;
    std::string reason;
    const FileRead read = ReadFilePieces(ProgressPath(), [&](std::string_view piece) {
        content.append(piece);
        return content.size() <= maxRecordedProgress;
    }, reason);
    if (read == FileRead::Unreadable) {
        error = "cannot record: the progress file " + ProgressPath() + " cannot be read (" + reason + ")";
        return false;
    }
    if (content.size() > maxRecordedProgress) {
        error = "cannot record: the progress file " + ProgressPath() + " is larger than the " +
                std::to_string(maxRecordedProgress) + " bytes a record carries";
        return false;
    }
    if (read == FileRead::Read) {
        text.emplace(std::move(content));
    } else {
        text.reset();
    }
    return true;
}

// The header of the run's record: the game, the seed and the progress file
// as the game will find it; false (and nothing kept in memory) when the
// progress file cannot go into a record.
bool RunHeader(std::uint64_t seed, RecordHeader& header, std::string& error)
{
    header.version = GameVersion;
    header.seed = seed;
    header.progressGiven = true;
    return ReadProgressText(header.progress, error);
}

// The run's record is kept in memory, so that a whole game's best can be kept with it.
void KeepRunRecord(InputRecorder& recorder, const RecordHeader& header, PlayerRecords* records)
{
    if (!records) return;
    recorder.KeepInMemory(header);
    records->SetRunRecord([&recorder]() { return recorder.KeptText(); });
}

int Play(const GameOptions& options, const std::function<bool()>& afterFrame, PlayerSettings* player, PlayerRecords* records)
{
    const std::uint64_t seed = options.seed.value_or(SeedFromClock());
    auto recorder = std::make_unique<InputRecorder>(CreateSdlBackend(seed));
    RecordHeader header;
    std::string unrecorded;
    if (RunHeader(seed, header, unrecorded)) KeepRunRecord(*recorder, header, records);
    return Run(std::move(recorder), afterFrame, player, records);
}

int Record(const GameOptions& options, const std::function<bool()>& afterFrame, PlayerSettings* player,
           PlayerRecords* records, std::string& error)
{
    KeptFiles kept(Game.SaveFolder, Game.DataFolder);
    kept.AddInput(options.stagesFile, "the stage pack being played");
    if (const std::string clash = kept.Clash(options.recordFile); !clash.empty()) {
        error = "cannot record into " + QuotedToken(options.recordFile) + ": it is " + clash;
        return ExitBadArguments;
    }
    RecordHeader header;
    if (!RunHeader(options.seed.value_or(SeedFromClock()), header, error)) return ExitBadArguments;
    auto recorder = std::make_unique<InputRecorder>(CreateSdlBackend(header.seed));
    if (!recorder->Open(options.recordFile, header, error)) return ExitBadArguments;
    KeepRunRecord(*recorder, header, records);

    const InputRecorder* watched = recorder.get();
    PlatformUseBackend(std::move(recorder));
    int status = RunProgram(afterFrame, player, records);
    // The record's last lines are written as the platform ends, within the run.
    const std::string failure = watched->Failure();
    PlatformUseBackend(nullptr);
    if (!failure.empty()) {
        // The game ran and saved as usual; only its record is incomplete.
        error = failure + " (the game itself was saved as usual)";
        if (status == ExitPlayed) status = recordFailureStatus;
    }
    return status;
}

// ---------------------------------------------------------------- replaying

int Replay(const GameOptions& options, const std::function<bool()>& afterFrame, PlayerSettings* player, std::string& error)
{
    // A pipe, a device or a huge file is refused before anything is read.
    const AssetFile file = ReadAssetFile(options.replayFile, InputScript::maxScriptBytes);
    if (!file.Read()) {
        error = file.Refusal("the record '" + options.replayFile + "'");
        return ExitBadArguments;
    }
    RecordHeader header;
    if (!RecordHeader::Parse(file.bytes, header, error)) return ExitBadArguments;
    std::optional<InputScript> script = InputScript::Parse(file.bytes, error);
    if (!script) return ExitBadArguments;
    if (!header.version.empty() && header.version != GameVersion)
        std::fprintf(stderr, "velorin: warning: the record was made by Velorin %s, this is %s: it may not replay the same\n",
                     header.version.c_str(), GameVersion);
    const bool madeByTheGame = !header.version.empty() || header.seed || header.progressGiven;
    if (madeByTheGame && !header.loadingFrames)
        std::fprintf(stderr, "velorin: warning: the record does not say how long its loading screen took (it was "
                             "written to a pipe or cut during loading): what follows may not line up\n");

    ReplaySaveFolder saves;
    if (!saves.Make(header.progress, error)) return ExitBadArguments;
    // The simulator's default seed, for a script written by hand.
    const std::uint64_t seed = options.seed.value_or(header.seed.value_or(1));
    return Run(std::make_unique<InputReplayer>(CreateSdlBackend(seed), std::move(*script), header.loadingFrames),
               afterFrame, player);
}

}  // namespace

int LaunchGame(const GameOptions& options, const std::function<bool()>& afterFrame, std::string& error,
               PlayerSettings* player, PlayerRecords* records)
{
    if (!options.recordFile.empty()) return Record(options, afterFrame, player, records, error);
    // A replay watched is no play: nothing of it counts.
    if (!options.replayFile.empty()) return Replay(options, afterFrame, player, error);
    return Play(options, afterFrame, player, records);
}
