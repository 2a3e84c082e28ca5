// A folder of its own for the progress file of `velorin --replay`, so the
// player's save is neither read nor overwritten by a replay. It is made in the
// temporary folder as velorin-replay-<pid>-XXXXXX and removed with everything
// in it when this goes away; the game's save folder points into it meanwhile.
// Folders that replays of processes no longer running left behind (a SIGKILL,
// a lost display) are removed when the next one is made. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class ReplaySaveFolder {
public:
    ReplaySaveFolder() = default;
    ~ReplaySaveFolder();
    ReplaySaveFolder(const ReplaySaveFolder&) = delete;
    ReplaySaveFolder& operator=(const ReplaySaveFolder&) = delete;

    // Makes the folder, puts the record's progress file in it (none: no file)
    // and points Game.SaveFolder at it; false with a one-line error.
    bool Make(const std::optional<std::string>& progress, std::string& error);

    const std::filesystem::path& Path() const { return folder; }

    // Removes the replay folders in parent whose process has ended.
    static void RemoveStale(const std::filesystem::path& parent);

private:
    std::filesystem::path folder;
    std::string previous;
};
