// What a path names on Windows: the volume and the file's index on it when the
// file exists, otherwise its absolute path once made.
#include "platform/FileIdentity.h"

#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

#include <algorithm>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// Gives a path that isn't there yet a comparable form too: weakly_canonical follows links in the
// part that exists and only normalises the rest. When that fails, the path is merely tidied as
// text and may stay relative.
fs::path Resolved(const fs::path& path)
{
    std::error_code code;
    const fs::path place = fs::weakly_canonical(fs::absolute(path, code), code);
    return code ? path.lexically_normal() : place;
}

}  // namespace

FileIdentity::FileIdentity(const std::string& path) : place(Resolved(fs::path(WideText::FromUtf8(path))))
{
    const std::wstring wide = WideText::FromUtf8(path);
    // Access 0 asks for the file's attributes only, not its contents. FILE_FLAG_BACKUP_SEMANTICS
    // is what lets CreateFileW open a folder, so folders get an identity too.
    const FileHandle file(::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) return;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.Get(), &information)) return;
    exists = true;
    regular = !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ::GetFileType(file.Get()) == FILE_TYPE_DISK;
    device = information.dwVolumeSerialNumber;
    // Widened before the shift, since moving a 32-bit value by 32 is undefined. High 1 and low 2
    // give 0x100000002.
    inode = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
}

bool FileIdentity::Same(const FileIdentity& other) const
{
    // An index is unique only within its volume, so both must match. Two hard links to one file
    // are thus the same, though their paths differ.
    if (exists && other.exists) return device == other.device && inode == other.inode;
    return place == other.place;
}

bool FileIdentity::Inside(const fs::path& folder) const
{
    const fs::path root = Resolved(folder);
    // Compares whole path components, so data2 is not inside data, while the folder itself counts
    // as inside.
    return std::mismatch(root.begin(), root.end(), place.begin(), place.end()).first == root.end();
}
