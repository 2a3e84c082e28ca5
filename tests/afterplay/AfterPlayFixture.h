// Shared set-up of the after-play tests: the real App on a fresh headless
// backend, in a private working directory whose data/ is the small test data
// set (App's construction loads the pictures, digits and effects from it).
// The models, backgrounds and the four music tracks are loaded from the play
// fixtures, one handle each, so every one can be drawn or heard and told
// apart. Helpers run main-loop frames and read what they drew.
#pragma once

#include "afterplay/FreePlayScene.h"
#include "app/App.h"
#include "core/GameState.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

class AfterPlayTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        workDir = std::make_unique<ScopedWorkDir>(FixtureDataFolder());
        app = std::make_unique<App>();
        // The test data set leaves some models, backgrounds and tracks out on
        // purpose; here every entry gets a handle of its own.
        const std::string fixtures = std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/play/";
        for (int& model : Game.Models) model = LoadModelFile(fixtures + "Triangle.mqo");
        Game.Backgrounds.clear();
        for (int i = 0; i < 9; ++i) Game.Backgrounds.push_back(LoadImageFile(fixtures + "Picture.png"));
        Game.MusicTracks.clear();
        for (int i = 0; i < 4; ++i) Game.MusicTracks.push_back(LoadSoundFile(fixtures + "HalfSecond.wav", 3));
    }

    void TearDown() override
    {
        app.reset();
        workDir.reset();
        HeadlessTest::TearDown();
    }

    // One main-loop frame: clear, tick, present.
    void Frame()
    {
        ClearDrawTarget();
        app->Tick();
        PresentFrame();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Runs frames until SceneState is the given one (at most limit frames);
    // returns how many frames that took, or -1.
    int FramesUntilScene(std::int32_t scene, int limit)
    {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (Game.SceneState == scene) return n;
        }
        return -1;
    }

    // From a fresh game straight into the given create state, run for one frame.
    void EnterScene(std::int32_t createState)
    {
        Game.SceneState = createState;
        Frame();
    }

    std::vector<RecordedCall> Last(CallKind kind) const { return backend->LastFrame().Calls(kind); }

    // Which music tracks are sounding now, by index.
    std::vector<int> PlayingTracks() const
    {
        std::vector<int> playing;
        for (std::size_t i = 0; i < Game.MusicTracks.size(); ++i)
            if (backend->SoundPlaying(Game.MusicTracks[i])) playing.push_back(static_cast<int>(i));
        return playing;
    }

    int Plays(int sound) const
    {
        const auto info = backend->Sound(sound);
        return info ? info->plays : 0;
    }

    std::unique_ptr<ScopedWorkDir> workDir;
    std::unique_ptr<App> app;
};
