#include "app/KeptFiles.h"

#include "core/GameState.h"
#include "platform/FileIdentity.h"
#include "platform/ProcessEnvironment.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// StageData.dat, or a stage pack's StageData-<hash>.dat.
bool IsProgressFileName(const std::string& name)
{
    const std::string whole = ProgressFileName;
    const std::string stem = whole.substr(0, whole.size() - 4);   // "StageData"
    if (name == whole) return true;
    return name.size() > stem.size() + 5 && name.rfind(stem + "-", 0) == 0 && name.ends_with(".dat");
}

// Records.txt, or a stage pack's Records-<hash>.txt.
bool IsRecordsFileName(const std::string& name)
{
    const std::string whole = "Records.txt";
    const std::string stem = "Records";
    if (name == whole) return true;
    return name.size() > stem.size() + 5 && name.rfind(stem + "-", 0) == 0 && name.ends_with(".txt");
}

// A file the game keeps in the save folder: progress or records.
bool IsSaveFileName(const std::string& name)
{
    return IsProgressFileName(name) || IsRecordsFileName(name);
}

fs::path FolderPath(const std::string& folder)
{
    return folder.empty() ? fs::path(".") : PathOfUtf8(folder);
}

// The file among those in folder (below it too when deep) that the output is
// by another name, or "".
std::string SameFileIn(const FileIdentity& output, const fs::path& folder, bool deep,
                       bool (*counts)(const std::string& name))
{
    std::error_code code;
    const auto check = [&](const fs::directory_entry& entry) {
        return counts(Utf8OfPath(entry.path().filename())) && output.Same(FileIdentity(Utf8OfPath(entry.path())));
    };
    if (deep) {
        for (fs::recursive_directory_iterator entry(folder, code), end; !code && entry != end; entry.increment(code))
            if (check(*entry)) return Utf8OfPath(entry->path().filename());
    } else {
        for (fs::directory_iterator entry(folder, code), end; !code && entry != end; entry.increment(code))
            if (check(*entry)) return Utf8OfPath(entry->path().filename());
    }
    return "";
}

std::string SaveFileKind(const std::string& name)
{
    if (IsRecordsFileName(name))
        return name == "Records.txt" ? "the records file the game keeps" : "a stage pack's records file " + name;
    return name == std::string(ProgressFileName) ? "the progress file the game saves to" : "a stage pack's progress file " + name;
}

}  // namespace

KeptFiles::KeptFiles(std::string saveFolder, std::string dataFolder)
    : saveFolder(std::move(saveFolder)), dataFolder(std::move(dataFolder))
{
}

void KeptFiles::AddInput(const std::string& path, const std::string& what)
{
    if (!path.empty()) inputs.emplace_back(path, what);
}

std::string KeptFiles::Clash(const std::string& path) const
{
    const FileIdentity output(path);
    for (const auto& [input, what] : inputs)
        if (output.Same(FileIdentity(input))) return what;

    // A progress or records file: by its name in the save folder (made or not
    // yet), or any file there by another name.
    const fs::path saves = FolderPath(saveFolder);
    const FileIdentity saveFolderItself(Utf8OfPath(saves));
    const std::string name = Utf8OfPath(output.Place().filename());
    if (IsSaveFileName(name) && FileIdentity(Utf8OfPath(output.Place().parent_path())).Same(saveFolderItself))
        return SaveFileKind(name);
    if (const std::string same = SameFileIn(output, saves, false, IsSaveFileName); !same.empty())
        return SaveFileKind(same);

    const fs::path data = FolderPath(dataFolder);
    if (output.Inside(data) || !SameFileIn(output, data, true, [](const std::string&) { return true; }).empty())
        return "in the game's data folder";
    return "";
}
