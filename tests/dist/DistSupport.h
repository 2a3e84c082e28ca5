// Test support for the installed game: running a shell command and reading
// its output, the size of a PNG, and where the package tests find the .deb
// and the scratch root it was installed into.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

struct CommandResult {
    int status = -1;      // exit status, -1 when it did not exit normally
    std::string output;   // standard output and standard error together
};

CommandResult RunCommand(const std::string& command);

// A path quoted for the shell.
std::string Quoted(const std::filesystem::path& path);

// Width and height from a PNG's header; (0, 0) when it is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& path);

// build/package-test/velorin_<version>_amd64.deb and the root it was installed into.
std::filesystem::path PackageFile();
std::filesystem::path ScratchRoot();

// The reverse-DNS id of the desktop entry, metainfo and icons.
constexpr const char* AppId = "org.velorin.Velorin";
