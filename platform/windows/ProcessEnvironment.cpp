// The process on Windows: the command line and the variables come through the
// wide calls and are turned into UTF-8, so names beyond the ANSI code page
// survive; %APPDATA% is the variable when set, else the system's known folder.
#include "platform/ProcessEnvironment.h"

#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <cstdlib>
#include <random>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

std::filesystem::path PathOfUtf8(const std::string& text)
{
    return std::filesystem::path(WideText::FromUtf8(text));
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    // The pointers and their strings share one block, so the single LocalFree below releases them
    // all, once the UTF-8 copies are made.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // Without the wide list, argv serves as it came, not converted to UTF-8. Either way the
    // program's own name is left out.
    if (!wide) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(WideText::ToUtf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

std::optional<std::string> EnvironmentVariable(const char* name)
{
    const wchar_t* value = ::_wgetenv(WideText::FromUtf8(name).c_str());
    if (!value) return std::nullopt;
    return WideText::ToUtf8(value);
}

std::filesystem::path ExecutablePath(const char* argv0)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) break;
        // A path that does not fit is cut and its length comes back as the full buffer size, so
        // only a smaller length is a whole path. The buffer doubles until then: 260, 520, 1040.
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2);
    }
    std::error_code error;
    // Reached only when the system gives no name: argv0 is then taken relative to the current
    // folder.
    return argv0 ? std::filesystem::absolute(argv0, error) : std::filesystem::path();
}

std::optional<std::string> ApplicationDataFolder()
{
    // An empty variable counts as unset and falls through to the known folder.
    if (const auto variable = EnvironmentVariable("APPDATA"); variable && !variable->empty()) return variable;
    wchar_t* known = nullptr;
    std::optional<std::string> folder;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK) folder = WideText::ToUtf8(known);
    ::CoTaskMemFree(known);
    return folder;
}

// A windowed program starts without a console; when started from one, its
// standard output and error go there, unless they were already sent elsewhere.
void UseStartingConsole()
{
    // A file, a pipe or a character device counts as a destination; a null, invalid or unknown
    // handle does not.
    const auto redirected = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
    };
    if (redirected(STD_OUTPUT_HANDLE) && redirected(STD_ERROR_HANDLE)) return;
    // Fails when the parent has no console, and the streams are then left as they are.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // Each stream is judged by itself, so output sent to a file stays there while errors go to the
    // console.
    if (!redirected(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
    if (!redirected(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

void BinaryStandardOutput()
{
    // Text still in the buffer must leave under the old mode, or its line ends would go out
    // untranslated.
    std::fflush(stdout);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

long CurrentProcessId()
{
    return static_cast<long>(::GetCurrentProcessId());
}

bool ProcessRuns(long id)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // Being denied access still proves that a process with this id exists.
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so opening it is
    // not proof enough.
    const bool runs = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return runs;
}

std::string MakePrivateFolder(const std::string& prefix, std::string& reason)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937 random(device());
    // sizeof counts the closing zero: 37 - 2 = 35, the index of the last of 36 characters.
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    DWORD error = ERROR_ALREADY_EXISTS;
    // Only a name already taken earns another try, up to 100; another error ends the loop at once.
    // CreateDirectoryW fails on an existing folder, so a returned name is one this call made.
    for (int attempt = 0; attempt < 100 && error == ERROR_ALREADY_EXISTS; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) name += letters[pick(random)];
        if (::CreateDirectoryW(WideText::FromUtf8(name).c_str(), nullptr)) return name;
        error = ::GetLastError();
    }
    reason = WideText::Reason(error);
    return "";
}

// The attributes are those of the link itself, not of its target, so a junction or symbolic link
// to a folder is turned down, as is a missing path.
bool OwnFolder(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
