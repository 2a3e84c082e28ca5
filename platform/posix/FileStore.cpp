// The file side of the platform: reading the progress file in pieces and
// replacing it durably, with POSIX calls so that every step can be synced.
#include "platform/FileStore.h"

#include "platform/platform.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t pieceSize = 64 * 1024;
constexpr int linkHops = 40;                 // as many as the kernel follows
constexpr int temporaryNameTries = 100;

ReplaceStepHook stepHook = nullptr;
std::atomic<unsigned> temporaryCounter{0};

void Step(ReplaceStep step)
{
    if (stepHook) stepHook(step);
}

std::string SystemReason(int error)
{
    return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd; }
    bool Valid() const { return fd >= 0; }
    // The result of close(), so a failed close can be reported.
    bool Close()
    {
        if (fd < 0) return true;
        const bool closed = ::close(fd) == 0;
        fd = -1;
        return closed;
    }

private:
    int fd;
};

// Follows symbolic links from path to the file they finally name (which may
// not exist yet); false with a reason for a loop or an unreadable link.
bool FinalTarget(const std::string& path, std::filesystem::path& target, std::string& reason)
{
    namespace fs = std::filesystem;
    target = path;
    for (int hop = 0; hop < linkHops; ++hop) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(target, error);
        if (error && status.type() != fs::file_type::not_found) {
            reason = error.message();
            return false;
        }
        if (status.type() != fs::file_type::symlink) return true;
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            reason = error.message();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    reason = SystemReason(ELOOP);
    return false;
}

// Whether the existing target may be replaced: it must be a regular file that
// can be read and opened for writing, as a plain open-for-write would need.
// Sets mode to its permission bits, or leaves it empty when there is no target.
bool TargetReplaceable(const std::string& target, std::optional<mode_t>& mode, std::string& reason)
{
    struct stat status{};
    if (::lstat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) return true;
        reason = SystemReason(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = S_ISDIR(status.st_mode) ? SystemReason(EISDIR) : "not a regular file";
        return false;
    }
    for (const int access : {O_RDONLY, O_WRONLY}) {
        const Descriptor probe(::open(target.c_str(), access | O_NONBLOCK | O_CLOEXEC));
        if (!probe.Valid()) {
            reason = SystemReason(errno);
            return false;
        }
    }
    mode = status.st_mode & 07777;
    return true;
}

// A new file of a name nobody uses yet, beside the target.
int CreateTemporary(const std::string& target, std::string& name, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        name = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    reason = SystemReason(errno);
    return -1;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& reason)
{
    const Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid() || (::fsync(fd.Get()) != 0 && errno != EINVAL)) {
        reason = SystemReason(errno);
        return false;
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
    // Not blocking, so a pipe in the file's place cannot stop the game.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        // A file in a folder that is not there, or under a name that is no
        // folder, cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        reason = SystemReason(errno);
        return FileRead::Unreadable;
    }
    struct stat status{};
    if (::fstat(fd.Get(), &status) != 0) {
        reason = SystemReason(errno);
        return FileRead::Unreadable;
    }
    if (S_ISDIR(status.st_mode)) return FileRead::Missing;
    if (!S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return FileRead::Unreadable;
    }
    std::string piece(pieceSize, '\0');
    for (;;) {
        const ssize_t got = ::read(fd.Get(), piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = SystemReason(errno);
            return FileRead::Unreadable;
        }
        if (got == 0 || !consume(std::string_view(piece.data(), static_cast<std::size_t>(got))))
            return FileRead::Read;
    }
}

// ---------------------------------------------------------------- replacing

bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& reason)
{
    // 1. The file the name finally stands for, and whether it may be replaced.
    std::filesystem::path targetPath;
    if (!FinalTarget(path, targetPath, reason)) return false;
    const std::string target = targetPath.string();
    std::optional<mode_t> mode;
    if (!TargetReplaceable(target, mode, reason)) return false;
    Step(ReplaceStep::Started);

    // 2. A temporary file beside it, with the target's permissions.
    std::string temporary;
    Descriptor fd(CreateTemporary(target, temporary, reason));
    if (!fd.Valid()) return false;
    Step(ReplaceStep::TemporaryCreated);
    const auto fail = [&](int error) {
        reason = SystemReason(error);
        fd.Close();
        ::unlink(temporary.c_str());
        return false;
    };
    if (mode && ::fchmod(fd.Get(), *mode) != 0) return fail(errno);

    // 3. The text, on the disk before the name changes.
    if (!WriteAll(fd.Get(), text)) return fail(errno);
    Step(ReplaceStep::Written);
    if (::fsync(fd.Get()) != 0) return fail(errno);
    Step(ReplaceStep::TemporarySynced);
    if (!fd.Close()) return fail(errno);
    Step(ReplaceStep::TemporaryClosed);

    // 4. The new name, and the folder that records it.
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);
    Step(ReplaceStep::Renamed);
    if (!SyncFolder(targetPath.parent_path(), reason)) return false;
    Step(ReplaceStep::FolderSynced);
    return true;
}
