// The process on Linux and other POSIX systems: arguments and variables are
// taken as they come (UTF-8 by convention), the program's file from
// /proc/self/exe.
#include "platform/ProcessEnvironment.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

std::filesystem::path PathOfUtf8(const std::string& text)
{
    return std::filesystem::path(text);
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    // The program's own name in argv[0] is dropped, so an argc of 3 gives two strings. The test
    // also covers an argc of 0, where argv + 1 would already lie past argv + argc.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::optional<std::string> EnvironmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    // Only an unset variable gives nullopt; one set to nothing comes back as an empty string.
    if (!value) return std::nullopt;
    return std::string(value);
}

std::filesystem::path ExecutablePath(const char* argv0)
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link the path is built from argv0 against the current folder, so a change
    // of folder before this call would alter the result.
    if (error && argv0) executable = std::filesystem::absolute(argv0, error);
    return executable;
}

std::optional<std::string> ApplicationDataFolder()
{
    return std::nullopt;
}

void UseStartingConsole()
{
}

void BinaryStandardOutput()
{
}

long CurrentProcessId()
{
    return static_cast<long>(::getpid());
}

bool ProcessRuns(long id)
{
    // Signal 0 delivers nothing and only checks the target. A failure such as EPERM still means
    // the process exists.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

std::string MakePrivateFolder(const std::string& prefix, std::string& reason)
{
    std::string pattern = prefix + "XXXXXX";
    // mkdtemp overwrites the six X in place, so pattern then holds the real name.
    if (!::mkdtemp(pattern.data())) {
        reason = std::strerror(errno);
        return "";
    }
    return pattern;
}

bool OwnFolder(const std::filesystem::path& path)
{
    struct stat status {};
    // lstat does not follow a link, so a symbolic link to a folder is refused even when the user
    // owns both.
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}
