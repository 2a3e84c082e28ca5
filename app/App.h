// The application object: samples the input once per frame, runs the scene
// whose number is in SceneState and switches scenes through the create states.
// Owns the loading, title, intro and all-stages-cleared scenes; the play scene
// and the free-play attempt live in Game.CurrentPlayScene and
// Game.CurrentFreePlayScene, which it creates and destroys. Main thread only.
#pragma once

class LoadingScene;
class TitleScene;
class IntroScene;
class ClearScene;

class App {
public:
    App();                 // loads every asset but the music
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    void Tick();

private:
    void RunScene();

    TitleScene* title = nullptr;
    IntroScene* intro = nullptr;
    LoadingScene* loading = nullptr;
    ClearScene* clear = nullptr;
};

#include <string>

// One frame of the closing state: the staff screen fades out over 200 frames,
// then the progress file is written and the game ends. A save that fails keeps
// the staff screen up and is retried every frame for 180 frames; then the game
// ends with ExitStatus 1.
void RunClosing();

// Writes the progress file with the value the closing state writes: the stage
// played, or in a run that never played the stage the title read.
bool SaveProgress(std::string& reason);

// The one line on standard error for a progress file that could not be written.
void ReportSaveFailure(const std::string& reason);
