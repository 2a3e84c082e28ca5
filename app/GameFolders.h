// Where the game reads its data and keeps its save. The data folder is the
// first of $VELORIN_DATA_DIR, ./data, data/ beside the executable and
// ../share/velorin/data beside it (an installed game) that holds every file
// of the asset catalogue. The save stays in the working folder when the data
// came from ./data (a checkout or a portable folder); otherwise it lives in
// $XDG_DATA_HOME/velorin/ (~/.local/share/velorin/ by default), or on Windows
// %APPDATA%\Velorin\, made when the game first saves. On Windows data\ beside
// the executable is looked at before ./data. The search reads nothing of the process but what it is
// given, so tests hand it temporary folders and a made-up executable path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the search looks at: three environment variables, the system's folder
// for application files, the working folder and the path of the running program.
struct FolderEnvironment {
    std::optional<std::string> dataDir;       // $VELORIN_DATA_DIR
    std::optional<std::string> xdgDataHome;   // $XDG_DATA_HOME
    std::optional<std::string> home;          // $HOME
    std::optional<std::string> applicationData;   // Windows' %APPDATA%; unset on Linux
    std::filesystem::path workingFolder;
    std::filesystem::path executable;

    // This process's: the executable as the system names it, or argv0 made
    // absolute when it does not.
    static FolderEnvironment OfThisProcess(const char* argv0);
};

// The result, in the form the game's state keeps: folders end with a separator
// (the system's, '\' on Windows, for a folder the system named).
struct GameFolders {
    std::string data;   // "data/" for the working folder's own
    std::string save;   // "" for the working folder
};

class GameFolderSearch {
public:
    explicit GameFolderSearch(FolderEnvironment environment);

    // The first place that holds the catalogue, and the save folder that goes
    // with it; nothing when no place does.
    std::optional<GameFolders> Find() const;

    // One line naming every place tried, in order, and what each lacks, for
    // when Find gives nothing.
    std::string NotFoundMessage() const;

    // When $VELORIN_DATA_DIR is set but lacks files and the data was found
    // elsewhere: one line naming the files it lacks and the place used instead.
    // Empty otherwise.
    std::string FallbackNote(const GameFolders& found) const;

private:
    struct Place {
        std::string label;              // how the message names it
        std::filesystem::path folder;   // empty: not set
        bool workingFolder = false;     // the save stays in the working folder
    };

    std::vector<Place> Places() const;
    std::string PlayerSaveFolder() const;
    bool IsWorkingData(const std::filesystem::path& folder) const;
    static bool HoldsCatalogue(const std::filesystem::path& folder);
    // What a place lacks: "no such folder", "lacks Goal.mqo, Hit.wav", or "" for nothing.
    static std::string Lack(const std::filesystem::path& folder);

    FolderEnvironment environment;
};
