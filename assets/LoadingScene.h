// Scene state 0. Its construction loads every picture, model, background and
// effect into the asset tables on the main thread, before the first frame;
// Run (once per frame in scene state 0) loads the music while the loader
// thread keeps the logo on screen. Owned by App.
#pragma once

#include "assets/CThread.h"

#include <array>
#include <string>

class LoadingScene {
public:
    LoadingScene();
    ~LoadingScene() = default;
    LoadingScene(const LoadingScene&) = delete;
    LoadingScene& operator=(const LoadingScene&) = delete;

    void Run();

    // Appends the four music tracks to MusicTracks ("data/Sound/1.mp3" .. "4.mp3").
    static void LoadMusic();

    std::array<std::string, 9> imageNames;
    std::array<std::string, 4> modelNames;
    std::array<std::string, 3> effectNames;
    CThread thread;
};
