#include "tools/sim/RunRecords.h"

#include "GameVersion.h"
#include "app/RecordsFile.h"
#include "core/GameState.h"
#include "platform/platform.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/RecordHeader.h"
#include "play/StagesInPlay.h"

namespace {

// The largest progress file a record carries whole, as the window's game
// allows: a larger one is left out of the record rather than cut.
constexpr std::size_t maxRecordedProgress = 1024 * 1024;

// The header of the run's record, with the progress file as the game will
// find it; nothing when that cannot go into a record.
std::optional<RecordHeader> RunHeader(std::uint64_t seed)
{
    RecordHeader header;
    header.version = GameVersion;
    header.seed = seed;
    header.progressGiven = true;
    std::string content;
    std::string reason;
    const FileRead read = ReadFilePieces(Game.SaveFolder + ProgressFileInPlay(), [&](std::string_view piece) {
        content.append(piece);
        return content.size() <= maxRecordedProgress;
    }, reason);
    if (read == FileRead::Unreadable || content.size() > maxRecordedProgress) return std::nullopt;
    if (read == FileRead::Read) header.progress = std::move(content);
    return header;
}

}  // namespace

std::unique_ptr<PlatformBackend> RunRecords::Start(std::unique_ptr<PlatformBackend> backend, std::uint64_t seed)
{
    player.reset();
    store.emplace(RecordsFile::PathInPlay());
    player.emplace(*store);
    player->Load();

    auto recorder = std::make_unique<InputRecorder>(std::move(backend));
    if (const std::optional<RecordHeader> header = RunHeader(seed)) {
        recorder->KeepInMemory(*header);
        InputRecorder* kept = recorder.get();
        player->SetRunRecord([kept]() { return kept->KeptText(); });
    }
    return recorder;
}

void RunRecords::Stop()
{
    if (player) player->SetRunRecord({});
}
