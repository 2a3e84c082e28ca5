// Plays the game through every screen in the real window, as a player would,
// and asks for a picture of each: the loading logo, the title, the rule
// screen, the last stage being drawn, the all-stages-cleared screen, free
// play and the staff screen. It starts from a stored progress of the last
// stage, picks Continue, clears the stage, chooses Free play, then quits.
#pragma once

#include <string>

class CaptureBackend;
class CPlayer;

class ScreenDirector {
public:
    ScreenDirector(CaptureBackend& backend, std::string folder);

    // After every main-loop frame: picks the input of the next one.
    // Returns false once the run has gone on far too long.
    bool AfterFrame();

private:
    void Capture(const std::string& name);
    void Press(int key);
    void Stick(int x, int y);

    CaptureBackend& backend;
    std::string folder;
    int scene = -1;
    int sceneFrames = 0;      // frames since the scene began (or the attempt, in play)
    const CPlayer* attempt = nullptr;
    int totalFrames = 0;
};
