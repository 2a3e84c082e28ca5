/*
 * Finds, reads and rewrites the player's settings file. Read and Write both go through Load, which
 * checks the path and the contents and refuses a file that should not be touched. Write loads the
 * file afresh and merges the settings into that text, so edits made since Read survive. Parsing
 * and merging are the work of SettingsText; an empty path stands for no file at all.
 */
#include "app/SettingsFile.h"

#include "app/SettingsText.h"
#include "platform/ProcessEnvironment.h"
#include "platform/platform.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr char separator = static_cast<char>(fs::path::preferred_separator);

// A plain '/' counts besides the platform's own separator, so a folder that ends in either gets no
// second one.
bool EndsWithSeparator(const std::string& text)
{
    return !text.empty() && (text.back() == '/' || text.back() == separator);
}

}  // namespace

// ---------------------------------------------------------------- location

SettingsEnvironment SettingsEnvironment::OfThisProcess()
{
    SettingsEnvironment environment;
    environment.xdgConfigHome = EnvironmentVariable("XDG_CONFIG_HOME");
    environment.home = EnvironmentVariable("HOME");
    environment.applicationData = ApplicationDataFolder();
    return environment;
}

std::string SettingsFile::PathFor(const SettingsEnvironment& environment)
{
    // The Windows folder's name is taken as it comes, as the save folder's is.
    if (environment.applicationData && !environment.applicationData->empty()) {
        const std::string& folder = *environment.applicationData;
        return folder + (EndsWithSeparator(folder) ? "" : std::string(1, separator)) + "Velorin" + separator + "settings";
    }
    // A relative $XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
    const std::string& xdg = environment.xdgConfigHome.value_or("");
    if (!xdg.empty() && PathOfUtf8(xdg).is_absolute()) return Utf8OfPath(PathOfUtf8(xdg) / "velorin" / "settings");
    const std::string& home = environment.home.value_or("");
    if (!home.empty()) return Utf8OfPath(PathOfUtf8(home) / ".config" / "velorin" / "settings");
    // Load treats the empty path as a missing file, and Write says why nothing is kept.
    return "";
}

// ---------------------------------------------------------------- reading and writing

SettingsFile::SettingsFile(std::string path, KeptFiles kept) : path(std::move(path)), kept(std::move(kept))
{
}

bool SettingsFile::Read(Settings& settings)
{
    std::string text;
    const Found found = Load(text);
    if (found == Found::Refused) return false;
    if (found == Found::Missing) return true;
    ReadText(std::move(text), "settings file " + path, settings);
    return true;
}

bool SettingsFile::Write(const Settings& settings)
{
    // Has to come before Load, which would report the empty path as merely missing and let the
    // write go on.
    if (path.empty()) {
        Say("the settings are not kept: neither XDG_CONFIG_HOME nor HOME names a folder for them");
        return false;
    }
    std::string text;
    // Loaded again rather than remembered from Read: the file may have changed, or become one that
    // must not be written.
    const Found found = Load(text);
    if (found == Found::Refused) return false;
    const std::string written = SettingsText(text).Written(settings);
    // A file that already says the same is not touched. A missing one is still written, whatever
    // the text.
    if (found == Found::Text && written == text) return true;

    // The folder is made on the first write.
    const std::string folder = Utf8OfPath(PathOfUtf8(path).parent_path());
    std::string reason;
    // A bare file name has no parent folder, so there is nothing to make.
    if (!folder.empty() && !MakeFolders(folder, reason)) {
        Say("cannot make the folder " + folder + " for the settings file (" + reason + "); the settings are not kept");
        return false;
    }
    if (!ReplaceFileContents(path, written, reason)) {
        Say("cannot write the settings file " + path + " (" + reason + "); it is left as it is");
        return false;
    }
    return true;
}

// 1. Never a file the game keeps.  2. Never a folder.  3. No more than
// largestFile bytes, read by the platform.  4. Text, not stray bytes.
SettingsFile::Found SettingsFile::Load(std::string& text)
{
    if (path.empty()) return Found::Missing;
    // Says the reason and returns Refused, so each check below can end Load in one statement.
    const auto refuse = [&](const std::string& why) {
        Say("cannot use the settings file " + path + " (" + why + "); it is left as it is");
        return Found::Refused;
    };
    if (const std::string clash = kept.Clash(path); !clash.empty()) return refuse("it is " + clash);
    std::error_code error;
    // An error here counts as "not a folder"; the read that follows then gives its own reason.
    if (fs::is_directory(PathOfUtf8(path), error)) return refuse("it is a folder");

    // The room left is worked out from text.size(), so leftover text would shrink it, or wrap it
    // when longer than largestFile.
    text.clear();
    bool tooLarge = false;
    std::string reason;
    const FileRead read = ReadFilePieces(path, [&](std::string_view piece) {
        // Never wraps, as no more than room is appended. With 65000 of 65536 bytes held, a piece
        // of 1000 has room for 536; those are taken, tooLarge is set and the read stops.
        const std::size_t room = largestFile - text.size();
        text.append(piece.substr(0, room));
        tooLarge = piece.size() > room;
        return !tooLarge;
    }, reason);
    if (read == FileRead::Missing) return Found::Missing;
    if (read == FileRead::Unreadable) return refuse(reason);
    if (tooLarge) return refuse("it is larger than " + std::to_string(largestFile / 1024) + " KiB");
    // Comes after the size check, so the whole text is judged and not one cut short.
    if (const std::string junk = SettingsText(text).Junk(); !junk.empty()) return refuse("it " + junk);
    return Found::Text;
}
