/*
 * Replaces a file's contents with the given text, creating the file if needed, and returns true
 * only once all bytes are written and close has succeeded.
 */
#include "tools/sim/WholeFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& reason)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part: if 4 of 10 bytes go, done becomes 4 and the next call offers
        // the last 6.
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // Read errno before close can change it; a return of 0 sets none, hence the fixed
            // text.
            reason = written < 0 ? std::strerror(errno) : "nothing more could be written";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    // A file system that writes late reports its failure here.
    if (::close(fd) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}
