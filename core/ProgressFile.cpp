#include "core/ProgressFile.h"

#include "core/GameState.h"
#include "platform/platform.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Far more than any file the game writes, little enough to read at once.
constexpr std::size_t readLimit = 16 * 1024 * 1024;

// The leading integer of a text as "%d" reads it (white space, sign, digits),
// fed piece by piece and saturated to the int range.
class LeadingInteger {
public:
    // Takes the next piece; false once the number has ended (or cannot begin).
    bool Feed(std::string_view piece)
    {
        for (const char c : piece) {
            const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
            const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
            if (step == Step::Space && space) continue;
            if (step == Step::Space && (c == '+' || c == '-')) {
                negative = c == '-';
                step = Step::Sign;
                continue;
            }
            if (!digit) return Stop();
            step = Step::Digits;
            found = true;
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > INT32_MAX) magnitude = static_cast<std::int64_t>(INT32_MAX) + 1;
        }
        return true;
    }

    // The number read; 0 when there was none.
    std::int64_t Value() const
    {
        if (!found) return 0;
        const std::int64_t value = negative ? -magnitude : magnitude;
        return value > INT32_MAX ? INT32_MAX : value;
    }

private:
    enum class Step { Space, Sign, Digits, Done };
    bool Stop()
    {
        step = Step::Done;
        return false;
    }

    Step step = Step::Space;
    bool negative = false;
    bool found = false;
    std::int64_t magnitude = 0;
};

// The file in the save folder: the working folder unless the start-up chose
// the player's data folder.
std::string ProgressPath(const std::string& fileName)
{
    return Game.SaveFolder + fileName;
}

}  // namespace

bool WriteProgressFile(const std::string& fileName, int value, std::string& reason)
{
    if (Game.ProgressUnreadable) {
        reason = "the stored progress could not be read, so it is left as it is";
        return false;
    }
    // The player's data folder is made on the first save.
    std::string folderReason;
    if (!Game.SaveFolder.empty() && !MakeFolders(Game.SaveFolder, folderReason)) {
        reason = "cannot make the folder " + Game.SaveFolder + ": " + folderReason;
        return false;
    }
    return ReplaceFileContents(ProgressPath(fileName), std::to_string(value), reason);
}

bool WriteProgressFile(const std::string& fileName, int value)
{
    std::string reason;
    return WriteProgressFile(fileName, value, reason);
}

void ReadProgressFile(const std::string& fileName, std::int32_t stages)
{
    LeadingInteger number;
    std::size_t seen = 0;
    std::string reason;
    const FileRead read = ReadFilePieces(ProgressPath(fileName), [&](std::string_view piece) {
        seen += piece.size();
        return number.Feed(piece) && seen < readLimit;
    }, reason);

    Game.ProgressFileFound = read == FileRead::Read;
    Game.ProgressUnreadable = read == FileRead::Unreadable;
    if (read == FileRead::Unreadable)
        std::fprintf(stderr, "velorin: cannot read %s (%s); it is kept as it is and Continue is not offered\n",
                     ProgressPath(fileName).c_str(), reason.c_str());
    std::int64_t stage = StageOfProgress(number.Value());
    if (stage < 0) stage = 0;
    if (stage > stages - 1) stage = stages - 1;
    Game.StartStage = static_cast<std::int32_t>(stage);
}
