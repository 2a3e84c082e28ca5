/*
 * Makes a temporary folder whose data entry links to the caller's data folder, and removes it on
 * destruction. A failed constructor fills error and leaves path empty, so the destructor has
 * nothing to remove.
 */
#include "tools/sim/PrivateFolder.h"

#include "platform/ProcessEnvironment.h"

PrivateFolder::PrivateFolder(const std::filesystem::path& dataFolder, std::string& error)
    : owner(CurrentProcessId())
{
    std::error_code code;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(code);
    std::string reason;
    const std::string made = code ? "" : MakePrivateFolder((temporary / "velorin-sim-").string(), reason);
    if (made.empty()) {
        error = "cannot make a temporary folder: " + (code ? code.message() : reason);
        return;
    }
    path = PathOfUtf8(made);
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(dataFolder), path / "data", code);
    if (code) {
        error = "cannot link the data folder into " + path.string() + ": " + code.message();
        std::filesystem::remove_all(path, code);
        path.clear();
    }
}

PrivateFolder::~PrivateFolder()
{
    // A process forked while this object lives holds the same path under another id, and must
    // leave the folder to its maker.
    if (path.empty() || CurrentProcessId() != owner) return;
    std::error_code code;
    std::filesystem::remove_all(path, code);
}
