/*
 * Checks what stands at the progress file's path, then replaces or removes it. PutProgressFile
 * makes the check itself before touching the path, so calling ProgressFileProblem beforehand only
 * serves to refuse a run earlier.
 */
#include "tools/sim/RunProgressFile.h"

#include "core/GameState.h"
#include "platform/headless/QuotedToken.h"
#include "platform/platform.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string NotReplaceable(const std::string& path, const std::string& reason)
{
    return "cannot replace the progress file " + QuotedToken(path) + ": " + reason;
}

}  // namespace

std::string ProgressFilePath(const std::string& dir, const std::string& fileName)
{
    return (std::filesystem::path(dir) / fileName).string();
}

std::string ProgressFileProblem(const std::string& dir, const std::string& fileName)
{
    const std::string path = ProgressFilePath(dir, fileName);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Nothing there (or a link to nothing) is a file yet to be made.
        if (errno == ENOENT) return "";
        // For example, a folder on the way that may not be searched: what stands there is unknown,
        // so it is refused.
        return NotReplaceable(path, std::strerror(errno));
    }
    if (S_ISREG(status.st_mode)) return "";
    if (S_ISDIR(status.st_mode)) return NotReplaceable(path, "it is a folder");
    if (S_ISFIFO(status.st_mode)) return NotReplaceable(path, "it is a named pipe, not a regular file");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return NotReplaceable(path, "it is a device, not a regular file");
    return NotReplaceable(path, "it is not a regular file");
}

// Removing a file that is not there counts as success. Empty content is still content and gives an
// empty file; only nullopt removes it.
bool PutProgressFile(const std::string& dir, const std::string& fileName, const std::optional<std::string>& content,
                     std::string& error)
{
    // An empty answer also clears whatever error held before, so it is empty whenever this returns
    // true.
    error = ProgressFileProblem(dir, fileName);
    if (!error.empty()) return false;
    const std::string path = ProgressFilePath(dir, fileName);
    std::string reason;
    if (content) {
        if (ReplaceFileContents(path, *content, reason)) return true;
        error = NotReplaceable(path, reason);
        return false;
    }
    // No file at start: the name goes, whatever it linked to stays.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = "cannot remove the progress file " + QuotedToken(path) + ": " + std::strerror(errno);
    return false;
}
