// Reading one data file whole on Windows, through the wide-character calls.
// Windows has no named pipes or devices among a folder's files; a folder or an
// oversized file is refused before it is opened, as on the POSIX side.
#include "platform/AssetFile.h"

#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

#include <windows.h>

namespace {

AssetFile Refused(std::string failure)
{
    AssetFile file;
    file.failure = std::move(failure);
    return file;
}

std::string TooLarge(std::uint64_t size, std::uint64_t maxBytes)
{
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
}

}  // namespace

AssetFile ReadAssetFile(const std::string& path, std::uint64_t maxBytes)
{
    // 1. What stands at the path, before anything opens it.
    const std::wstring wide = WideText::FromUtf8(path);
    WIN32_FILE_ATTRIBUTE_DATA before{};
    if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &before))
        return Refused(WideText::Reason(::GetLastError()));
    if (before.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Refused("is a folder, not a regular file");

    // 2. Opened, then looked at again: its size is the one read.
    const FileHandle file(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) return Refused(WideText::Reason(::GetLastError()));
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return Refused("is a device, not a regular file");
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(file.Get(), &length)) return Refused(WideText::Reason(::GetLastError()));
    const auto size = static_cast<std::uint64_t>(length.QuadPart);
    if (size > maxBytes) return Refused(TooLarge(size, maxBytes));

    // 3. The whole file, as long as it was when opened.
    AssetFile asset;
    asset.bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file.Get(), asset.bytes.data() + done, chunk, &got, nullptr))
            return Refused(WideText::Reason(::GetLastError()));
        if (got == 0)
            return Refused("ended after " + std::to_string(done) + " of its " + std::to_string(size) + " bytes");
        done += got;
    }
    return asset;
}
