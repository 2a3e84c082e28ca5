/*
 * Runs shell commands through popen, reads the size fields of a PNG and builds the package test's
 * paths from compile definitions. A caller passes each path through Quoted before joining it into
 * a command for RunCommand.
 */
#include "dist/DistSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    for (std::size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        result.output.append(buffer.data(), read);
    // The output is read to its end first, so a talkative command cannot block on a full pipe;
    // pclose then waits for the shell and gives its wait status.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::pair<int, int> PngSize(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file shorter than 24 bytes sets the stream's fail state and ends here too.
    if (!file || !std::equal(signature.begin(), signature.end(), header.begin())) return {0, 0};
    const auto bigEndian = [&](int at) {
        // The bytes 0, 0, 1, 0 give 256.
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {bigEndian(16), bigEndian(20)};   // the IHDR chunk comes first
}

std::filesystem::path PackageFile()
{
    return std::filesystem::path(VELORIN_PACKAGE_TEST_DIR) / ("velorin_" + std::string(VELORIN_VERSION) + "_amd64.deb");
}

std::filesystem::path ScratchRoot()
{
    return std::filesystem::path(VELORIN_PACKAGE_TEST_DIR) / "root";
}
