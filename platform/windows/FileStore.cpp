// The file side of the platform on Windows: reading the progress file in
// pieces and replacing it durably, through the wide-character calls. The
// temporary file is written through to the disk and flushed before
// MoveFileExW puts it in the target's place, itself written through: Windows
// has no folder to sync, the move's write-through is its durable rename.
#include "platform/FileStore.h"

#include "platform/platform.h"
#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include <windows.h>

namespace {

constexpr DWORD pieceSize = 64 * 1024;
constexpr int temporaryNameTries = 100;
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

ReplaceStepHook stepHook = nullptr;
std::atomic<unsigned> temporaryCounter{0};

void Step(ReplaceStep step)
{
    if (stepHook) stepHook(step);
}

// Whether the existing target may be replaced: a regular file that can be
// opened for reading and for writing, as a plain open-for-write would need.
bool TargetReplaceable(const std::wstring& target, std::string& reason)
{
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return true;
        reason = WideText::Reason(error);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        reason = std::strerror(EISDIR);
        return false;
    }
    for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}}) {
        const FileHandle probe(::CreateFileW(target.c_str(), access, shareAll, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.Valid()) {
            reason = WideText::Reason(::GetLastError());
            return false;
        }
        if (::GetFileType(probe.Get()) != FILE_TYPE_DISK) {
            reason = "not a regular file";
            return false;
        }
    }
    return true;
}

// A new file of a name nobody uses yet, beside the target, written through.
HANDLE CreateTemporary(const std::string& target, std::string& name, std::string& reason)
{
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < temporaryNameTries && error == ERROR_FILE_EXISTS; ++attempt) {
        name = target + ".tmp-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(temporaryCounter++);
        const HANDLE handle = ::CreateFileW(WideText::FromUtf8(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        error = ::GetLastError();
    }
    reason = WideText::Reason(error);
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace

void SetReplaceStepHook(ReplaceStepHook hook)
{
    stepHook = hook;
}

// ---------------------------------------------------------------- reading

FileRead ReadFilePieces(const std::string& path, const std::function<bool(std::string_view)>& consume,
                        std::string& reason)
{
    const std::wstring wide = WideText::FromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FileRead::Missing;
    const FileHandle file(::CreateFileW(wide.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        // A file in a folder that is not there cannot exist either.
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileRead::Missing;
        reason = WideText::Reason(error);
        return FileRead::Unreadable;
    }
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        reason = "not a regular file";
        return FileRead::Unreadable;
    }
    std::string piece(pieceSize, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), piece.data(), pieceSize, &got, nullptr)) {
            reason = WideText::Reason(::GetLastError());
            return FileRead::Unreadable;
        }
        if (got == 0 || !consume(std::string_view(piece.data(), got))) return FileRead::Read;
    }
}

// ---------------------------------------------------------------- replacing

bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& reason)
{
    // 1. Whether the target may be replaced.
    const std::wstring target = WideText::FromUtf8(path);
    if (!TargetReplaceable(target, reason)) return false;
    Step(ReplaceStep::Started);

    // 2. A temporary file beside it.
    std::string temporary;
    FileHandle file(CreateTemporary(path, temporary, reason));
    if (!file.Valid()) return false;
    Step(ReplaceStep::TemporaryCreated);
    const std::wstring wideTemporary = WideText::FromUtf8(temporary);
    const auto fail = [&](DWORD error) {
        reason = WideText::Reason(error);
        file.Close();
        ::DeleteFileW(wideTemporary.c_str());
        return false;
    };

    // 3. The text, on the disk before the name changes.
    if (!WriteAll(file.Get(), text)) return fail(::GetLastError());
    Step(ReplaceStep::Written);
    if (!::FlushFileBuffers(file.Get())) return fail(::GetLastError());
    Step(ReplaceStep::TemporarySynced);
    if (!file.Close()) return fail(::GetLastError());
    Step(ReplaceStep::TemporaryClosed);

    // 4. The new name, written through to the disk before the call returns.
    if (!::MoveFileExW(wideTemporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(::GetLastError());
    Step(ReplaceStep::Renamed);
    Step(ReplaceStep::FolderSynced);
    return true;
}
