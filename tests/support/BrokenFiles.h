// Test support: a table of broken data files (pictures, models and sounds
// that claim too much, files cut short or empty, a folder, a named pipe, an
// unreadable file) and a harness that loads one of them in a child process,
// so that each load is measured on its own: the handle it gave, what it wrote
// on standard error, and how much the child's peak resident memory grew.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

enum class AssetKind { Picture, Model, Sound };

struct BrokenFile {
    const char* name;
    AssetKind kind;
    const char* fileName;                                  // as the game names it
    void (*make)(const std::filesystem::path& path);       // puts the broken file there
    bool unreadable = false;                               // loaded without permission to read
};

const std::vector<BrokenFile>& BrokenFileTable();

// Files the loaders must still accept at the edge of their limits.
const std::vector<BrokenFile>& LargestAcceptedTable();

struct ChildLoad {
    bool finished = false;      // the child ran to its end within the time given
    int handle = -2;
    long peakGrowthKb = -1;     // the child's peak resident memory over the load
    std::string err;            // what the load wrote on standard error
};

// In this process: load(path) with standard error captured and the peak
// resident memory started over at the present size, as an unprivileged user
// when asked (for as long as the load lasts).
ChildLoad LoadMeasured(const std::function<int(const std::string&)>& load, const std::string& path,
                       bool unprivileged);

// The same in a child process, after setUp (a backend). A child that does not
// end in 60 s (a load that blocks) is killed and reported unfinished.
ChildLoad LoadInChild(const std::function<void()>& setUp, const std::function<int(const std::string&)>& load,
                      const std::string& path, bool unprivileged);

// The platform call for a kind of asset.
int LoadAsset(AssetKind kind, const std::string& path);

// Peak memory a refused file may cost.
constexpr long refusalBudgetKb = 64 * 1024;

// A sanitizer's own bookkeeping (shadow memory, quarantine) swells the
// resident size: the memory budget holds for plain builds only.
constexpr bool memoryMeasured =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    false;
#else
    true;
#endif

// How often name occurs in text. Decoders may add lines of their own
// ("libpng error: ..."); the game's line is the one naming the file.
int LinesNaming(const std::string& text, const std::string& name);
