/*
 * Makes a uniquely named folder under the system's temporary directory and links the data folder
 * into it. An empty path marks a failed attempt and tells the destructor there is nothing to
 * remove.
 */
#include "tools/sim/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <stdlib.h>
#include <unistd.h>

PrivateFolder::PrivateFolder(const std::filesystem::path& dataFolder, std::string& error)
    : owner(::getpid())
{
    std::error_code code;
    std::string pattern = (std::filesystem::temp_directory_path(code) / "velorin-sim-XXXXXX").string();
    if (code || !::mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder: " + (code ? code.message() : std::string(std::strerror(errno)));
        return;
    }
    path = pattern;
    // Absolute, because a relative target would be resolved from the temporary folder.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(dataFolder), path / "data", code);
    if (code) {
        error = "cannot link the data folder into " + path.string() + ": " + code.message();
        std::filesystem::remove_all(path, code);
        path.clear();
    }
}

PrivateFolder::~PrivateFolder()
{
    if (path.empty() || ::getpid() != owner) return;
    std::error_code code;
    // Removes the link itself, not the data folder it points to.
    std::filesystem::remove_all(path, code);
}
