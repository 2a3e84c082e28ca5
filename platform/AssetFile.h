// Reads one data file whole, once it is known to be a regular file of a size
// its loader accepts. A named pipe or a device in data/ would block open() or
// never end, and a folder or an oversized file is no picture, model or sound:
// each is refused before it is opened, with the reason, for the one line a
// backend prints about a file that did not load. Safe from any thread.
#pragma once

#include <cstdint>
#include <string>

struct AssetFile {
    std::string bytes;      // the whole file, when it was read
    std::string failure;    // empty when read; otherwise why it was not

    bool Read() const { return failure.empty(); }

    // The failure as one line about the file, named as the caller names it:
    // "<named> is a folder, not a regular file", or "cannot read <named>: <reason>".
    std::string Refusal(const std::string& named) const
    {
        if (failure.rfind("is ", 0) == 0) return named + " " + failure;
        return "cannot read " + named + ": " + failure;
    }
};

AssetFile ReadAssetFile(const std::string& path, std::uint64_t maxBytes);
