/*
 * Points the game's save folder at a private temporary folder for the length of a replay. Make
 * clears out stale folders, creates the new one and redirects Game.SaveFolder; the destructor
 * restores the old value and deletes the folder. An empty folder member means there is nothing to
 * undo.
 */
#include "app/ReplaySaveFolder.h"

#include "core/GameState.h"
#include "platform/ProcessEnvironment.h"
#include "platform/platform.h"
#include "play/StagesInPlay.h"

namespace fs = std::filesystem;

namespace {

const std::string namePrefix = "velorin-replay-";

// The process a folder named velorin-replay-<pid>-XXXXXX belongs to; 0 when
// the name is not one of ours.
long OwnerOf(const std::string& name)
{
    // rfind from position 0 can match only at the start, so this is a plain prefix test.
    if (name.rfind(namePrefix, 0) != 0) return 0;
    const std::string rest = name.substr(namePrefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos) return 0;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        // The bound is tested before the next digit is added, so pid stays at or below
        // 1,000,000,009 and fits a 32-bit long.
        if (rest[i] < '0' || rest[i] > '9' || pid > 100'000'000) return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

}  // namespace

ReplaySaveFolder::~ReplaySaveFolder()
{
    if (folder.empty()) return;
    Game.SaveFolder = previous;
    std::error_code ignored;
    // The form with an error code does not throw for a file it cannot delete, which matters in a
    // destructor.
    fs::remove_all(folder, ignored);
}

bool ReplaySaveFolder::Make(const std::optional<std::string>& progress, std::string& error)
{
    std::error_code code;
    const fs::path parent = fs::temp_directory_path(code);
    if (code) {
        const std::optional<std::string> tmpdir = EnvironmentVariable("TMPDIR");
        const std::string where = tmpdir ? "TMPDIR '" + *tmpdir + "' is not a folder it can use"
                                         : "there is no temporary folder";
        error = "cannot make a folder for the replay's progress file: " + where + " (" + code.message() + ")";
        return false;
    }
    RemoveStale(parent);
    std::string reason;
    const std::string made =
        MakePrivateFolder((parent / (namePrefix + std::to_string(CurrentProcessId()) + "-")).string(), reason);
    if (made.empty()) {
        error = "cannot make a folder for the replay's progress file in " + parent.string() + ": " + reason;
        return false;
    }
    // Set before the progress file is written, so that the destructor still cleans up when that
    // fails. The two members have room for one swap: Make once per object.
    folder = PathOfUtf8(made);
    previous = Game.SaveFolder;
    Game.SaveFolder = folder.string() + static_cast<char>(fs::path::preferred_separator);
    if (progress && !ReplaceFileContents((folder / ProgressFileInPlay()).string(), *progress, reason)) {
        error = "cannot put the record's progress file in " + folder.string() + ": " + reason;
        return false;
    }
    return true;
}

void ReplaySaveFolder::RemoveStale(const fs::path& parent)
{
    std::error_code code;
    // A parent that cannot be listed sets code and ends the loop without an exception.
    for (fs::directory_iterator entry(parent, code), end; !code && entry != end; entry.increment(code)) {
        const long owner = OwnerOf(entry->path().filename().string());
        // This process's own folders are skipped too, as one may be in use.
        if (owner <= 0 || owner == CurrentProcessId() || ProcessRuns(owner)) continue;
        // Only a real folder of this user: never follow a link someone else put there.
        if (!OwnFolder(entry->path())) continue;
        std::error_code ignored;
        fs::remove_all(entry->path(), ignored);
    }
}
