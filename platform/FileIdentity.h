// What a path names, for telling whether two paths are one file: the file
// itself (device and inode, links followed) when it exists, otherwise the
// absolute path it will have once made, with the links of the folders on the
// way followed. The simulator and the game's --record use it so that what they
// write (a trace, a record) never lands on a file the run reads or keeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class FileIdentity {
public:
    explicit FileIdentity(const std::string& path);

    // Whether both name the same file (or would, once made).
    bool Same(const FileIdentity& other) const;
    // Whether it lies in folder or below it (folder's links followed).
    bool Inside(const std::filesystem::path& folder) const;
    // A regular file, or nothing yet: what writing there would replace for good.
    bool RegularOrNew() const { return !exists || regular; }
    // The absolute path it stands for, links followed.
    const std::filesystem::path& Place() const { return place; }

private:
    std::filesystem::path place;   // absolute, links followed as far as they lead
    bool exists = false;
    bool regular = false;
    std::uint64_t device = 0;   // the volume, and the file on it
    std::uint64_t inode = 0;
};
