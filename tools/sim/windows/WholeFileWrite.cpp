// The autoplay's record written whole on Windows, through the wide call.
#include "tools/sim/WholeFileWrite.h"

#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

// An empty text skips the loop and leaves an empty file, which counts as success.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& reason)
{
    // While the file is being written, others may open it for reading but not for writing.
    FileHandle file(::CreateFileW(WideText::FromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        reason = WideText::Reason(::GetLastError());
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so one call is given at most 1 GiB: 2.5 GiB goes as 1, 1
        // and 0.5 when each call writes its full chunk.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
        // Success with 0 bytes written also ends the loop, which would otherwise repeat without
        // progress.
        if (!::WriteFile(file.Get(), text.data() + done, chunk, &written, nullptr) || written == 0) {
            reason = written == 0 && ::GetLastError() == ERROR_SUCCESS ? "nothing more could be written"
                                                                       : WideText::Reason(::GetLastError());
            return false;
        }
        done += written;
    }
    // A file system that writes late reports its failure here.
    if (!file.Close()) {
        reason = WideText::Reason(::GetLastError());
        return false;
    }
    return true;
}
