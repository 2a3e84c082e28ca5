#include "platform/FileIdentity.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr int linkHops = 40;   // as many as the kernel follows

// The absolute path the name finally stands for: links followed, those that
// lead nowhere yet included (writing through one makes the file it names).
fs::path Resolved(const fs::path& path)
{
    std::error_code code;
    fs::path place = fs::absolute(path, code);
    if (code) return path.lexically_normal();
    for (int hop = 0; hop < linkHops; ++hop) {
        place = fs::weakly_canonical(place, code);
        if (code) return place.lexically_normal();
        if (!fs::is_symlink(fs::symlink_status(place, code))) return place;
        const fs::path target = fs::read_symlink(place, code);
        if (code) return place;
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    return place;
}

}  // namespace

FileIdentity::FileIdentity(const std::string& path) : place(Resolved(path))
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return;
    exists = true;
    regular = S_ISREG(status.st_mode);
    device = status.st_dev;
    inode = status.st_ino;
}

bool FileIdentity::Same(const FileIdentity& other) const
{
    if (exists && other.exists) return device == other.device && inode == other.inode;
    return place == other.place;
}

bool FileIdentity::Inside(const fs::path& folder) const
{
    const fs::path root = Resolved(folder);
    return std::mismatch(root.begin(), root.end(), place.begin(), place.end()).first == root.end();
}
