#include "core/ProgressFile.h"

#include "core/GameState.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int stageFactor = 256;
constexpr int lastStage = 29;

// The leading integer of text as "%d" reads it (white space, sign, digits),
// saturated to the int range; false when there is none.
bool ParseLeadingInteger(const std::string& text, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    std::int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > INT32_MAX) magnitude = static_cast<std::int64_t>(INT32_MAX) + 1;
    }
    value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) value = INT32_MAX;
    return true;
}

// The file in the save folder: the working folder unless the start-up chose
// the player's data folder.
std::string ProgressPath()
{
    return Game.SaveFolder + ProgressFileName;
}

}  // namespace

bool WriteProgressFile(int value)
{
    // The player's data folder is made on the first save; when it cannot be,
    // opening the file below fails and the caller tries again.
    std::error_code ignored;
    if (!Game.SaveFolder.empty()) std::filesystem::create_directories(Game.SaveFolder, ignored);
    const std::string path = ProgressPath();
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fprintf(file, "%d", value) > 0 && std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void ReadProgressFile()
{
    std::FILE* file = std::fopen(ProgressPath().c_str(), "rb");
    if (!file) {
        Game.StartStage = 0;
        Game.ProgressFileFound = false;
        return;
    }
    char buffer[4096];
    const std::size_t length = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);

    Game.ProgressFileFound = true;
    std::int64_t stored = 0;
    if (!ParseLeadingInteger(std::string(buffer, length), stored)) stored = 0;
    std::int64_t stage = stored / stageFactor;
    if (stage < 0) stage = 0;
    if (stage > lastStage) stage = lastStage;
    Game.StartStage = static_cast<std::int32_t>(stage);
}
