#include "app/GameFolders.h"

#include "assets/AssetCatalogue.h"
#include "platform/ProcessEnvironment.h"

namespace fs = std::filesystem;

namespace {

// The system's separator: '/', or '\' on Windows. Paths the game names in
// its messages are made of the folders below and a file's name, so each
// folder uses the system's separator throughout, as the system gave its path.
constexpr char separator = static_cast<char>(fs::path::preferred_separator);

bool EndsWithSeparator(const std::string& text)
{
    return !text.empty() && (text.back() == '/' || text.back() == separator);
}

// A folder as the game's state keeps it: with one separator at the end.
std::string WithSlash(const fs::path& folder)
{
    std::string text = folder.string();
    if (!EndsWithSeparator(text)) text += separator;
    return text;
}

}  // namespace

FolderEnvironment FolderEnvironment::OfThisProcess(const char* argv0)
{
    FolderEnvironment environment;
    environment.dataDir = EnvironmentVariable("VELORIN_DATA_DIR");
    environment.xdgDataHome = EnvironmentVariable("XDG_DATA_HOME");
    environment.home = EnvironmentVariable("HOME");
    environment.applicationData = ApplicationDataFolder();
    std::error_code error;
    environment.workingFolder = fs::current_path(error);
    environment.executable = ExecutablePath(argv0);
    return environment;
}

GameFolderSearch::GameFolderSearch(FolderEnvironment environment)
    : environment(std::move(environment))
{
}

std::optional<GameFolders> GameFolderSearch::Find() const
{
    for (const Place& place : Places()) {
        if (place.folder.empty() || !HoldsCatalogue(place.folder)) continue;
        if (place.workingFolder || IsWorkingData(place.folder)) return GameFolders{"data/", ""};
        return GameFolders{WithSlash(place.folder), PlayerSaveFolder()};
    }
    return std::nullopt;
}

std::string GameFolderSearch::NotFoundMessage() const
{
    std::string message = "no game data found; tried";
    const char* separator = " ";
    for (const Place& place : Places()) {
        message += separator + place.label;
        if (!place.folder.empty()) message += ": " + Lack(place.folder);
        separator = "; ";
    }
    return message + " (set VELORIN_DATA_DIR to the folder that holds all the game's files)";
}

std::string GameFolderSearch::FallbackNote(const GameFolders& found) const
{
    const Place asked = Places().front();
    if (asked.folder.empty()) return "";
    const std::string lack = Lack(asked.folder);
    if (lack.empty()) return "";
    return asked.label + " " + (lack == "no such folder" ? "is no folder" : lack) + "; using " + found.data + " instead";
}

std::string GameFolderSearch::Lack(const fs::path& folder)
{
    constexpr std::size_t namesShown = 4;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "no such folder";
    std::vector<std::string> missing;
    for (const std::string& file : AssetCatalogue::AllFiles())
        if (!fs::is_regular_file(folder / file, error)) missing.push_back(file);
    if (missing.empty()) return "";
    std::string text = "lacks";
    for (std::size_t i = 0; i < missing.size() && i < namesShown; ++i) text += (i == 0 ? " " : ", ") + missing[i];
    if (missing.size() > namesShown) text += " and " + std::to_string(missing.size() - namesShown) + " more";
    return text;
}

// 1. $VELORIN_DATA_DIR  2. ./data  3. data/ beside the executable
// 4. ../share/velorin/data beside it, where an installed game keeps it.
// Where the system keeps application files apart (Windows), the game is a
// folder of its own: data/ beside the executable comes before ./data.
std::vector<GameFolderSearch::Place> GameFolderSearch::Places() const
{
    std::vector<Place> places;
    const std::string& dataDir = environment.dataDir.value_or("");
    places.push_back({dataDir.empty() ? "$VELORIN_DATA_DIR (not set)" : "$VELORIN_DATA_DIR (" + dataDir + ")",
                      dataDir, false});
    places.push_back({"./data (" + (environment.workingFolder / "data").string() + ")",
                      environment.workingFolder / "data", true});
    if (!environment.executable.empty()) {
        const fs::path beside = environment.executable.parent_path();
        const fs::path local = (beside / "data").lexically_normal();
        const fs::path installed = (beside / ".." / "share" / "velorin" / "data").lexically_normal();
        places.push_back({local.string(), local, false});
        places.push_back({installed.string(), installed, false});
        if (environment.applicationData) std::swap(places[1], places[2]);
    }
    return places;
}

// $XDG_DATA_HOME/velorin/, or ~/.local/share/velorin/ when it is unset or not
// absolute (as the XDG base directory rules ask); the working folder when
// there is no home either.
std::string GameFolderSearch::PlayerSaveFolder() const
{
    // The folder's name is taken as it comes: a path made of it would read
    // its UTF-8 in the system's code page on Windows.
    if (environment.applicationData && !environment.applicationData->empty()) {
        const std::string& folder = *environment.applicationData;
        return folder + (EndsWithSeparator(folder) ? "" : std::string(1, separator)) + "Velorin" + separator;
    }
    const std::string& xdg = environment.xdgDataHome.value_or("");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return WithSlash(fs::path(xdg) / "velorin");
    const std::string& home = environment.home.value_or("");
    if (!home.empty()) return WithSlash(fs::path(home) / ".local" / "share" / "velorin");
    return "";
}

// Whether folder is the working folder's data/ reached by another way (the
// game started from its own folder).
bool GameFolderSearch::IsWorkingData(const fs::path& folder) const
{
    std::error_code error;
    return fs::equivalent(folder, environment.workingFolder / "data", error) && !error;
}

bool GameFolderSearch::HoldsCatalogue(const fs::path& folder)
{
    std::error_code error;
    for (const std::string& file : AssetCatalogue::AllFiles())
        if (!fs::is_regular_file(folder / file, error)) return false;
    return true;
}
