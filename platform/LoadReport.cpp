/*
 * Writes a failed load to stderr, escaping the path first so that a line break in a file name
 * cannot split the line.
 */
#include "platform/LoadReport.h"

#include <cstdio>

namespace {

// Counts bytes of the path, not of the output: an escaped byte prints as four characters.
constexpr std::size_t maxPrintedPathBytes = 200;

}  // namespace

std::string PrintablePath(const std::string& path)
{
    std::string printable;
    for (std::size_t i = 0; i < path.size() && i < maxPrintedPathBytes; ++i) {
        // Unsigned, or UTF-8 bytes from 0x80 up could compare as negative and be escaped.
        const auto c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            printable += escaped;
        } else {
            printable += static_cast<char>(c);
        }
    }
    if (path.size() > maxPrintedPathBytes) printable += "...";
    return printable;
}

void ReportLoadFailure(const std::string& path, const std::string& reason)
{
    // One write per line, so lines from two threads never mix.
    const std::string line = "velorin: cannot load " + PrintablePath(path) + ": " + reason + "\n";
    std::fputs(line.c_str(), stderr);
}
