/*
 * Starts one run of the game on the SDL backend: plain, with its input written to a record, or fed
 * from one. Record and Replay each wrap that backend in their own, and all three ways end in Run,
 * which installs the backend, plays the game and takes the backend away again. A record's header
 * carries the seed and the progress text from the recorded run to the replay, so that both start
 * alike. Recording reads the progress file through Game.SaveFolder, so that folder must be settled
 * before the launch.
 */
#include "app/GameLauncher.h"

#include "GameVersion.h"
#include "app/ProgramEntry.h"
#include "core/GameState.h"
#include "platform/PlatformBackend.h"
#include "platform/replay/InputRecorder.h"
#include "platform/replay/InputReplayer.h"
#include "platform/replay/RecordHeader.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t progressReadLimit = 4096;   // a progress file holds one number

// The status is held until the backend has been given up, so a caller's own clean-up, such as
// removing a replay's folder, comes after that.
int Run(std::unique_ptr<PlatformBackend> backend, const std::function<bool()>& afterFrame)
{
    PlatformUseBackend(std::move(backend));
    const int status = RunProgram(afterFrame);
    PlatformUseBackend(nullptr);
    return status;
}

std::filesystem::path ProgressPath()
{
    return std::filesystem::path(Game.SaveFolder + ProgressFileName);
}

// The progress file as the game will find it; nothing when there is none.
std::optional<std::string> ReadProgressText()
{
    std::ifstream file(ProgressPath(), std::ios::binary);
    if (!file) return std::nullopt;
    std::string text(progressReadLimit, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to the bytes really read: a file of 3 bytes gives 3 characters, and a longer
    // one than the limit ends at 4096.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

int Record(const GameOptions& options, const std::function<bool()>& afterFrame, std::string& error)
{
    RecordHeader header;
    header.version = GameVersion;
    header.seed = options.seed.value_or(SeedFromClock());
    // Set whether or not a progress file exists; without one, header.progress itself stays empty.
    header.progressGiven = true;
    header.progress = ReadProgressText();
    auto recorder = std::make_unique<InputRecorder>(CreateSdlBackend(header.seed));
    if (!recorder->Open(options.recordFile, header, error)) return ExitBadArguments;
    return Run(std::move(recorder), afterFrame);
}

// A folder of its own for a replay's progress file, so the player's is
// neither read nor overwritten; removed when the replay ends.
class ReplaySaveFolder {
public:
    bool Make(const std::optional<std::string>& progress, std::string& error)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velorin-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a folder for the replay's progress file in " +
                    std::filesystem::temp_directory_path().string();
            return false;
        }
        // mkdtemp has put the real name in place of the X's. Setting folder only now means that
        // after a failure the destructor leaves Game.SaveFolder alone.
        folder = pattern;
        previous = Game.SaveFolder;
        // The slash is needed because ProgressPath joins folder and file name as plain text.
        Game.SaveFolder = folder.string() + "/";
        if (progress) {
            std::ofstream file(folder / ProgressFileName, std::ios::binary);
            file << *progress;
        }
        return true;
    }

    ~ReplaySaveFolder()
    {
        if (folder.empty()) return;
        Game.SaveFolder = previous;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

private:
    std::filesystem::path folder;
    std::string previous;
};

int Replay(const GameOptions& options, const std::function<bool()>& afterFrame, std::string& error)
{
    std::ifstream file(options.replayFile, std::ios::binary);
    if (!file) {
        error = "cannot read the record '" + options.replayFile + "'";
        return ExitBadArguments;
    }
    std::ostringstream text;
    text << file.rdbuf();
    RecordHeader header;
    if (!RecordHeader::Parse(text.str(), header, error)) return ExitBadArguments;
    std::optional<InputScript> script = InputScript::Parse(text.str(), error);
    if (!script) return ExitBadArguments;
    if (!header.version.empty() && header.version != GameVersion)
        std::fprintf(stderr, "velorin: warning: the record was made by Velorin %s, this is %s: it may not replay the same\n",
                     header.version.c_str(), GameVersion);

    // Declared before Run is called, so the folder outlasts the whole game and is removed only
    // once Run has returned.
    ReplaySaveFolder saves;
    if (!saves.Make(header.progress, error)) return ExitBadArguments;
    // The simulator's default seed, for a script written by hand.
    const std::uint64_t seed = options.seed.value_or(header.seed.value_or(1));
    return Run(std::make_unique<InputReplayer>(CreateSdlBackend(seed), std::move(*script), header.loadingFrames),
               afterFrame);
}

}  // namespace

int LaunchGame(const GameOptions& options, const std::function<bool()>& afterFrame, std::string& error)
{
    if (!options.recordFile.empty()) return Record(options, afterFrame, error);
    if (!options.replayFile.empty()) return Replay(options, afterFrame, error);
    return Run(CreateSdlBackend(options.seed), afterFrame);
}
