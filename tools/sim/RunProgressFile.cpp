#include "tools/sim/RunProgressFile.h"

#include "core/GameState.h"
#include "platform/headless/QuotedToken.h"
#include "platform/ProcessEnvironment.h"
#include "platform/platform.h"

#include <filesystem>

namespace {

std::string NotReplaceable(const std::string& path, const std::string& reason)
{
    return "cannot replace the progress file " + QuotedToken(path) + ": " + reason;
}

}  // namespace

std::string ProgressFilePath(const std::string& dir, const std::string& fileName)
{
    return dir + (dir.empty() || dir.back() == '/' ? "" : "/") + fileName;
}

std::string ProgressFileProblem(const std::string& dir, const std::string& fileName)
{
    const std::string path = ProgressFilePath(dir, fileName);
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(PathOfUtf8(path), code);
    // Nothing there (or a link to nothing) is a file yet to be made.
    if (status.type() == std::filesystem::file_type::not_found) return "";
    if (code) return NotReplaceable(path, code.message());
    if (std::filesystem::is_regular_file(status)) return "";
    if (std::filesystem::is_directory(status)) return NotReplaceable(path, "it is a folder");
    if (std::filesystem::is_fifo(status)) return NotReplaceable(path, "it is a named pipe, not a regular file");
    if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))
        return NotReplaceable(path, "it is a device, not a regular file");
    return NotReplaceable(path, "it is not a regular file");
}

bool PutProgressFile(const std::string& dir, const std::string& fileName, const std::optional<std::string>& content,
                     std::string& error)
{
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
    std::error_code code;
    std::filesystem::remove(PathOfUtf8(path), code);
    if (!code) return true;
    error = "cannot remove the progress file " + QuotedToken(path) + ": " + code.message();
    return false;
}
