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

// One frame of the closing state: the staff screen fades out over 200 frames,
// then the progress file is written and the game ends.
void RunClosing();
