// The files of the game's data folder, by their paths inside it, in the order
// the loading scene loads them. The folder search at start-up uses the same
// list to tell a data folder from any other folder called data.
#pragma once

#include "core/AssetIndices.h"

#include <array>
#include <string>
#include <vector>

// In the order of the places core/AssetIndices.h names.
struct AssetCatalogue {
    static constexpr auto Images = std::to_array<const char*>({"Logo.png", "Title.png", "Rule.png", "NewStart.png",
                                                              "Continued.png", "Staff.png", "Clear.jpg",
                                                              "FreePlay.png", "TitleBack.png"});
    static constexpr auto Models = std::to_array<const char*>({"Player.mqo", "Obstacle.mqo", "Goal.mqo", "Rail.mqo"});
    static constexpr auto Effects = std::to_array<const char*>({"KeyPush.mp3", "Clear.mp3", "Hit.wav"});
    static constexpr const char* Digits = "Num.png";
    static constexpr int BackgroundCount = backgroundCount;
    static constexpr int MusicCount = musicTrackCount;

    static std::string Background(int number);   // "BackGraphic/<number>.jpg", 1..9
    static std::string Music(int number);        // "Sound/<number>.mp3", 1..4

    // Every file above.
    static std::vector<std::string> AllFiles();
};

static_assert(AssetCatalogue::Images.size() == pictureCount);
static_assert(AssetCatalogue::Models.size() == modelCount);
static_assert(AssetCatalogue::Effects.size() == effectCount);
