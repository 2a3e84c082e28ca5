// What the game and its tools ask of their own process where systems differ:
// the arguments and environment variables in UTF-8, the running program's
// path, the system's folder for a user's application files, the console,
// process ids and private folders. platform/posix/ProcessEnvironment.cpp serves
// Linux, platform/windows/ProcessEnvironment.cpp Windows (through the wide calls).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A path of UTF-8 text (a std::filesystem::path made of a std::string reads
// it in the ANSI code page on Windows).
std::filesystem::path PathOfUtf8(const std::string& text);
// The path as UTF-8 text: PathOfUtf8 the other way.
inline std::string Utf8OfPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The command line's arguments after the program's name, as UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// An environment variable as UTF-8; nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

// The running program's file (argv0 made absolute when the system does not say).
std::filesystem::path ExecutablePath(const char* argv0);

// Where the system keeps a user's application files apart from the XDG rules:
// Windows' %APPDATA% (the roaming application data); nothing on Linux.
std::optional<std::string> ApplicationDataFolder();

// Lets a program without a console of its own (the Windows game is a windowed
// program) print to the console it was started from; nothing on Linux.
void UseStartingConsole();

// Standard output passes bytes as they are, for a program whose output is a
// file of its own (a trace): Windows' C runtime would make each LF a CR LF.
// Nothing on Linux.
void BinaryStandardOutput();

// This process's id, and whether a process of that id runs.
long CurrentProcessId();
bool ProcessRuns(long id);

// Makes a new folder of a name nobody uses, `prefix` followed by six random
// characters, readable by this user alone where the system has such rights;
// the path as UTF-8, or empty with the reason.
std::string MakePrivateFolder(const std::string& prefix, std::string& reason);

// Whether path is a real folder (not a link) of this user's own.
bool OwnFolder(const std::filesystem::path& path);
