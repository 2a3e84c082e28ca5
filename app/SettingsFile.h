// The player's settings file: where it lives, and reading and writing it.
// Linux: $XDG_CONFIG_HOME/velorin/settings (~/.config/velorin/settings when
// that is unset or not absolute); Windows: %APPDATA%\Velorin\settings. Its
// folder is made when the settings are first written. A file that could not
// be read (a folder, bytes that are not text, larger than 64 KiB, no right to
// read it) is said once and never written over; nor is a file the game keeps
// (the progress file, a stage pack's, the data), by whatever name it is
// reached. Every problem is a line in plain words, each said once; the caller
// prints them. Main thread only.
#pragma once

#include "app/KeptFiles.h"
#include "app/Settings.h"
#include "app/SettingsStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the location depends on: two environment variables and the system's
// folder for application files.
struct SettingsEnvironment {
    std::optional<std::string> xdgConfigHome;     // $XDG_CONFIG_HOME
    std::optional<std::string> home;              // $HOME
    std::optional<std::string> applicationData;   // Windows' %APPDATA%; unset on Linux

    static SettingsEnvironment OfThisProcess();
};

class SettingsFile : public SettingsStore {
public:
    // The file's path (UTF-8) for an environment; "" when there is no place
    // for it (no home at all).
    static std::string PathFor(const SettingsEnvironment& environment);

    // Larger files are not read.
    static constexpr std::size_t largestFile = 64 * 1024;

    // path: the file ("" for none: nothing is read or written); kept: the
    // files it may never be.
    SettingsFile(std::string path, KeptFiles kept);

    // Puts the file's settings in settings: its values, and the defaults
    // for bad values and missing names. A missing file changes nothing; a
    // file that cannot be read leaves settings as they were. False when
    // something stood in the way of reading it.
    bool Read(Settings& settings) override;

    // Writes settings into the file as it stands now, its comments and
    // unknown names kept; the folder is made first. False when it could not
    // be written; nothing is then lost.
    bool Write(const Settings& settings) override;


    const std::string& Path() const { return path; }

private:
    enum class Found { Text, Missing, Refused };
    // The file's text as it stands, or why it is refused (said).
    Found Load(std::string& text);

    std::string path;
    KeptFiles kept;
};
