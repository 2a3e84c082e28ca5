// The files of the game's data folder, by their paths inside it, in the order
// the loading scene loads them. The folder search at start-up uses the same
// list to tell a data folder from any other folder called data.
#pragma once

#include <array>
#include <string>
#include <vector>

struct AssetCatalogue {
    static constexpr std::array<const char*, 9> Images{"Logo.png", "Title.png", "Rule.png", "NewStart.png",
                                                       "Continued.png", "Staff.png", "Clear.jpg", "FreePlay.png",
                                                       "TitleBack.png"};
    static constexpr std::array<const char*, 4> Models{"Player.mqo", "Obstacle.mqo", "Goal.mqo", "Rail.mqo"};
    static constexpr std::array<const char*, 3> Effects{"KeyPush.mp3", "Clear.mp3", "Hit.wav"};
    static constexpr const char* Digits = "Num.png";
    static constexpr int BackgroundCount = 9;
    static constexpr int MusicCount = 4;

    static std::string Background(int number);   // "BackGraphic/<number>.jpg", 1..9
    static std::string Music(int number);        // "Sound/<number>.mp3", 1..4

    // Every file above.
    static std::vector<std::string> AllFiles();
};
