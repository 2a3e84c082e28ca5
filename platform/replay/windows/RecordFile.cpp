// The record writer's file on Windows: the C runtime's descriptors, opened
// through the wide call; the record is written in binary, byte for byte.
#include "platform/replay/RecordFile.h"

#include "platform/windows/WideText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

int OpenRecordFile(const std::string& path, bool& regular, std::string& reason)
{
    const int file = ::_wopen(WideText::FromUtf8(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY |
                              _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    struct _stat64 status {};
    if (file < 0 || ::_fstat64(file, &status) != 0) {
        // The reason is taken before _close, which may change errno.
        reason = std::strerror(errno);
        if (file >= 0) ::_close(file);
        return -1;
    }
    regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    return file;
}

bool WriteRecordAt(int file, const std::string& text, std::int64_t offset, std::string& reason)
{
    // Seeking moves the descriptor's one file position, so the end is looked up first and restored
    // after the write, whether it worked or not; a plain write afterwards appends.
    const __int64 end = ::_lseeki64(file, 0, SEEK_END);
    errno = 0;
    // The chain stops at the first failed seek, so nothing is written at a wrong offset. _write
    // returns an int, so the text must stay below 2 GiB.
    const bool written = end >= 0 && ::_lseeki64(file, offset, SEEK_SET) == offset &&
                         ::_write(file, text.data(), static_cast<unsigned>(text.size())) ==
                             static_cast<int>(text.size());
    if (end >= 0) ::_lseeki64(file, end, SEEK_SET);
    if (!written) reason = errno != 0 ? std::strerror(errno) : "the loading line was cut short";
    return written;
}

bool SyncRecordFile(int file, std::string& reason)
{
    if (::_commit(file) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool CutRecordFile(int file, std::uint64_t size)
{
    // _chsize_s returns zero on success and an error code otherwise; a size past the end extends
    // the file with zeros.
    return ::_chsize_s(file, static_cast<__int64>(size)) == 0;
}
