// The loading state. Its construction loads every picture, model, background and
// effect into the asset tables on the main thread, before the first frame.
// Run, called by App in the loading state, is the whole loading screen in one call:
// it starts the loader thread (LoaderThreadMain), which draws and presents the
// logo, loads the music meanwhile on the main thread and waits for every file
// still on its way (the page fetches them while the logo shows), waits for the
// thread to fade the logo out and end, then moves on to the title. Owned by App.
#pragma once

#include "assets/CThread.h"
#include "core/AssetIndices.h"

#include <array>
#include <string>

class LoadingScene {
public:
    LoadingScene();
    ~LoadingScene() = default;
    LoadingScene(const LoadingScene&) = delete;
    LoadingScene& operator=(const LoadingScene&) = delete;

    // Returns once the loader thread has ended; when no thread could be
    // started, SceneState stays loadingScene and the next frame's Run tries again.
    void Run();

    // Appends the four music tracks to MusicTracks (Sound/1.mp3 .. 4.mp3 of the data folder).
    static void LoadMusic();

    std::array<std::string, pictureCount> imageNames;
    std::array<std::string, modelCount> modelNames;
    std::array<std::string, effectCount> effectNames;
    CThread thread;
};

// The logo's fade once the music is loaded: from 255 down by LogoFadeStep a
// frame until below 0, whatever the loading took.
constexpr int LogoFadeStep = 3;
constexpr int LogoFadeFrames = 255 / LogoFadeStep + 1;

// The loader thread: holds LoadingLock for its whole run and draws the logo
// once per presented frame, at full strength while LoadingInProgress holds,
// then 3 fainter each frame until LogoAlpha is below 0 and LogoDone is set.
// The only drawing thread while it runs; the main thread only loads and waits.
int LoaderThreadMain();
