/*
 * Opens, patches, syncs and cuts a record file through POSIX descriptors; failures come back as
 * return values, with a reason text except from the cut.
 */
#include "platform/replay/RecordFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRecordFile(const std::string& path, bool& regular, std::string& reason)
{
    // Not waiting for a reader: a named pipe that nobody reads is refused at once.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat status {};
    // Clearing the status flags makes later writes block again, since O_NONBLOCK is needed only
    // for the open.
    if (file < 0 || ::fstat(file, &status) != 0 || ::fcntl(file, F_SETFL, 0) != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        reason = error == ENXIO ? std::string("no program reads the pipe") : std::strerror(error);
        if (file >= 0) ::close(file);
        return -1;
    }
    regular = S_ISREG(status.st_mode);
    return file;
}

bool WriteRecordAt(int file, const std::string& text, std::int64_t offset, std::string& reason)
{
    // A short write sets no errno, so zeroing it tells the cases apart: 40 of 64 bytes written
    // returns 40 and leaves errno at 0.
    errno = 0;
    if (::pwrite(file, text.data(), text.size(), offset) == static_cast<ssize_t>(text.size())) return true;
    reason = errno != 0 ? std::strerror(errno) : "the loading line was cut short";
    return false;
}

bool SyncRecordFile(int file, std::string& reason)
{
    if (::fsync(file) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

bool CutRecordFile(int file, std::uint64_t size)
{
    return ::ftruncate(file, static_cast<off_t>(size)) == 0;
}
