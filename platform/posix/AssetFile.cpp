#include "platform/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// How much more is read at a time once a file turns out longer than it said.
constexpr std::size_t readStep = 64 * 1024;

// What stands at the path, when it is not a regular file.
std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string NotRegular(mode_t mode)
{
    return "is " + KindOf(mode) + ", not a regular file";
}

std::string TooLarge(std::uint64_t size, std::uint64_t maxBytes)
{
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
}

AssetFile Refused(std::string failure)
{
    AssetFile file;
    file.failure = std::move(failure);
    return file;
}

// Closes the descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

AssetFile ReadAssetFile(const std::string& path, std::uint64_t maxBytes)
{
    // 1. What stands at the path, before anything opens it.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return Refused(std::strerror(errno));
    if (!S_ISREG(before.st_mode)) return Refused(NotRegular(before.st_mode));
    if (static_cast<std::uint64_t>(before.st_size) > maxBytes) return Refused(TooLarge(before.st_size, maxBytes));

    // 2. Opened without waiting: should a pipe have taken the file's place
    // since, the open returns at once and the second look refuses it.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return Refused(std::strerror(errno));
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0) return Refused(std::strerror(errno));
    if (!S_ISREG(opened.st_mode)) return Refused(NotRegular(opened.st_mode));
    const auto size = static_cast<std::uint64_t>(opened.st_size);
    if (size > maxBytes) return Refused(TooLarge(size, maxBytes));

    // 3. The whole file, to its end: one that grew since, or one of the
    // system's that says it is empty and is not (/proc's), is read as it is,
    // up to the limit.
    AssetFile file;
    file.bytes.resize(size);
    std::size_t done = 0;
    for (;;) {
        if (done == file.bytes.size()) {
            if (done > maxBytes) return Refused("is more than the " + std::to_string(maxBytes) + " bytes allowed");
            file.bytes.resize(done + readStep);
        }
        const ssize_t got = ::read(fd.Get(), file.bytes.data() + done, file.bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refused(std::strerror(errno));
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done < size) return Refused("ended after " + std::to_string(done) + " of its " + std::to_string(size) + " bytes");
    if (done > maxBytes) return Refused("is more than the " + std::to_string(maxBytes) + " bytes allowed");
    file.bytes.resize(done);
    return file;
}
