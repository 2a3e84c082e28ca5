// The simulator's private folder on Windows. Its data\ is a directory junction
// to the caller's data folder where the file system makes one (NTFS, without
// any privilege); where it cannot (Wine, FAT, a network share) data\ is a copy
// of the caller's files. Symbolic links are not tried: they need a privilege
// most players lack, and Wine reports one made when it made none.
//
// The folder is named after the process that made it (velorin-sim-<id>-XXXXXX)
// and removed without ever passing through a junction: std::filesystem's
// remove_all would walk through one into the caller's own data. A copy of the
// game is a process of its own with a folder of its own; one ended by its
// original leaves that folder behind, so whoever makes or removes a private
// folder also removes what processes that no longer run left.
#include "tools/sim/PrivateFolder.h"

#include "platform/ProcessEnvironment.h"
#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include <windows.h>
#include <winioctl.h>

namespace {

const std::wstring namePrefix = L"velorin-sim-";

bool IsDotEntry(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Removes folder and everything in it. A link inside (a junction, a symbolic
// link) is removed itself, never what it points at.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (IsDotEntry(entry.cFileName)) continue;
            const std::wstring path = folder + L"\\" + entry.cFileName;
            const bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            if (isFolder && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTree(path);
                continue;
            }
            // A copied file keeps its read-only mark, which would stop its removal.
            if (!isFolder && (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
                ::SetFileAttributesW(path.c_str(), entry.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
            if (isFolder) ::RemoveDirectoryW(path.c_str());
            else ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

// The process a folder named velorin-sim-<id>-XXXXXX belongs to; 0 when the
// name is not one of ours.
long OwnerOf(const std::wstring& name)
{
    if (name.rfind(namePrefix, 0) != 0) return 0;
    long id = 0;
    std::size_t i = namePrefix.size();
    for (; i < name.size() && name[i] >= L'0' && name[i] <= L'9' && id < 100'000'000; ++i) id = id * 10 + (name[i] - L'0');
    return i > namePrefix.size() && i < name.size() && name[i] == L'-' ? id : 0;
}

// Whether the process `id`, which named an entry last written at `written`,
// has ended. Ids are reused (under Wine the first process of every session is
// 32): a process of that id that started after the entry was written is
// another one. A process this one may not look at counts as running.
bool OwnerEnded(long id, const FILETIME& written)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process) return ::GetLastError() != ERROR_ACCESS_DENIED;
    DWORD code = 0;
    FILETIME started{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    bool ended = false;
    if (::GetExitCodeProcess(process, &code)) ended = code != STILL_ACTIVE;
    if (!ended && ::GetProcessTimes(process, &started, &exited, &kernel, &user))
        ended = ::CompareFileTime(&started, &written) > 0;
    ::CloseHandle(process);
    return ended;
}

// Removes what simulator processes that no longer run left in the temporary
// folder (a copy ended by its original, a run that was killed): their private
// folders, and the files that handed a copy its task and took its report.
void RemoveStale(const std::wstring& temporary)
{
    struct Entry {
        std::wstring path;
        bool folder;
    };
    std::vector<Entry> stale;
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((temporary + namePrefix + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const long owner = OwnerOf(entry.cFileName);
        if (owner <= 0 || !OwnerEnded(owner, entry.ftLastWriteTime)) continue;
        // Never a link someone else put there, nor what it points at.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        stale.push_back({temporary + entry.cFileName, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    for (const Entry& left : stale) {
        if (left.folder) RemoveTree(left.path);
        else ::DeleteFileW(left.path.c_str());
    }
}

// The system's temporary folder, ending with '\'; empty when there is none.
std::wstring TemporaryFolder()
{
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length > folder.size()) return L"";
    folder.resize(length);
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

std::wstring FullPath(const std::wstring& path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return full.empty() ? path : full;
}

// The part of a mount point's reparse data that follows its tag and lengths.
struct MountPointHeader {
    DWORD tag;
    WORD dataLength;   // from substituteOffset to the end of the names
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
};
constexpr DWORD mountPointFieldsSize = 4 * sizeof(WORD);   // the offsets and lengths, counted in dataLength

// Makes link, a new empty folder, a junction to target (an absolute path).
// 0, or the system's error.
DWORD MakeJunction(const std::wstring& link, const std::wstring& target)
{
    if (target.size() < 3 || target.compare(0, 2, L"\\\\") == 0) return ERROR_NOT_SUPPORTED;   // not on a drive
    if (!::CreateDirectoryW(link.c_str(), nullptr)) return ::GetLastError();
    const std::wstring substitute = L"\\??\\" + target;
    const std::size_t namesBytes = (substitute.size() + 1 + target.size() + 1) * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(MountPointHeader) + namesBytes, 0);
    MountPointHeader header{};
    header.tag = IO_REPARSE_TAG_MOUNT_POINT;
    header.dataLength = static_cast<WORD>(mountPointFieldsSize + namesBytes);
    header.substituteOffset = 0;
    header.substituteLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    header.printOffset = static_cast<WORD>((substitute.size() + 1) * sizeof(wchar_t));
    header.printLength = static_cast<WORD>(target.size() * sizeof(wchar_t));
    std::memcpy(buffer.data(), &header, sizeof header);
    std::memcpy(buffer.data() + sizeof header, substitute.c_str(), substitute.size() * sizeof(wchar_t));
    std::memcpy(buffer.data() + sizeof header + header.printOffset, target.c_str(), target.size() * sizeof(wchar_t));

    DWORD error = 0;
    {
        const FileHandle folder(::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        DWORD returned = 0;
        if (!folder.Valid()) {
            error = ::GetLastError();
        } else if (!::DeviceIoControl(folder.Get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr)) {
            error = ::GetLastError();
        }
    }
    if (error != 0) ::RemoveDirectoryW(link.c_str());
    return error;
}

// Copies the folder source, with everything in it, to the new folder copy.
// 0, or the system's error.
DWORD CopyTree(const std::wstring& source, const std::wstring& copy)
{
    if (!::CreateDirectoryW(copy.c_str(), nullptr)) return ::GetLastError();
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((source + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return ::GetLastError();
    DWORD error = 0;
    do {
        if (IsDotEntry(entry.cFileName)) continue;
        const std::wstring from = source + L"\\" + entry.cFileName;
        const std::wstring to = copy + L"\\" + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) error = CopyTree(from, to);
        else if (!::CopyFileW(from.c_str(), to.c_str(), TRUE)) error = ::GetLastError();
    } while (error == 0 && ::FindNextFileW(search, &entry));
    if (error == 0 && ::GetLastError() != ERROR_NO_MORE_FILES) error = ::GetLastError();
    ::FindClose(search);
    return error;
}

}  // namespace

PrivateFolder::PrivateFolder(const std::filesystem::path& dataFolder, std::string& error)
    : owner(CurrentProcessId())
{
    const std::wstring temporary = TemporaryFolder();
    if (temporary.empty()) {
        error = "cannot make a temporary folder: " + WideText::Reason(::GetLastError());
        return;
    }
    RemoveStale(temporary);
    std::string reason;
    const std::string made = MakePrivateFolder(
        WideText::ToUtf8(temporary + namePrefix + std::to_wstring(CurrentProcessId()) + L"-"), reason);
    if (made.empty()) {
        error = "cannot make a temporary folder: " + reason;
        return;
    }
    path = PathOfUtf8(made);
    const std::wstring data = path.wstring() + L"\\data";
    const std::wstring target = FullPath(dataFolder.wstring());
    if (MakeJunction(data, target) == 0) return;
    if (const DWORD copyError = CopyTree(target, data); copyError != 0) {
        error = "cannot link or copy the data folder " + WideText::ToUtf8(target) + " into " + made + ": " +
                WideText::Reason(copyError);
        RemoveTree(path.wstring());
        path.clear();
    }
}

PrivateFolder::~PrivateFolder()
{
    if (path.empty() || CurrentProcessId() != owner) return;
    RemoveTree(path.wstring());
    RemoveStale(TemporaryFolder());
}
