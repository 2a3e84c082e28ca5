// The flashes of a run, screen by screen: every frame is measured for general
// and red flashes (FlashCounter). A screen's count is of the changes made
// while it showed (within the second that ends with each of its frames), so
// the end of one screen does not count for the next; the run's own figure is
// of any second, across screens too.
#pragma once

#include "tools/flashes/FlashCounter.h"

#include <mutex>
#include <string>
#include <vector>

struct FramePixels;

class ScreenFlashes {
public:
    struct Screen {
        std::string name;
        int frames = 0;
        int mostGeneral = 0;   // the most general flashes in a second ending on this screen
        int mostRed = 0;
        int firstFrameOfMost = -1;   // the run's frame (from 1) where mostGeneral was first reached
    };
    // The most in any second of the run, and the screen of its last frame.
    struct Run {
        int frames = 0;
        int mostGeneral = 0;
        int mostRed = 0;
        std::string screenOfMost;
    };

    // A screen of width x height pixels; the field of view is a third of the
    // screen each way, as 341 x 256 pixels is of a 1024 x 768 screen.
    ScreenFlashes(int width, int height);

    // The screen the frames from now on show (any thread).
    void Showing(const std::string& name);
    // Measures the next frame (any thread, one at a time).
    void Add(const FramePixels& frame);

    // The screens in the order first shown.
    std::vector<Screen> Screens() const;
    Run WholeRun() const;
    int FieldWidth() const { return field.width; }
    int FieldHeight() const { return field.height; }
    // Frames of another size than the screen's, which were not measured.
    int SkippedFrames() const;

private:
    Screen& Current();

    int width;
    int height;
    FlashField field;
    mutable std::mutex mutex;
    FlashCounter general;
    FlashCounter red;
    std::vector<Screen> screens;
    std::string showing = "start";
    std::string measured;   // the screen of the last frame measured
    int onScreen = 0;       // frames measured of it in a row
    Run run;
    int skipped = 0;
};
