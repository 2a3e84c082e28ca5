// Holds the game to 60 frames a second whatever the display's refresh rate.
// After each frame, Pace returns to the browser and comes back when the next
// frame is due: on time, it waits for the browser's animation frames (one a
// little early will do, so a 60 Hz display shows every frame); behind (a slow
// display or machine), it returns to the browser through its task queue only,
// and the next frame runs at once, so the game keeps its pace. Far behind (a
// hidden tab, a long stall) it counts afresh from now rather than racing.
// The page's clock and waits come through Page, so tests can drive it.
#pragma once

class FrameClock {
public:
    static constexpr double frameMs = 1000.0 / 60.0;
    static constexpr double earlyMs = 4.0;          // an animation frame this early still shows the frame
    static constexpr double catchUpLimitMs = 100.0; // further behind than this: count afresh

    enum class Wait { AnimationFrame, Task };

    class Page {
    public:
        virtual ~Page() = default;
        virtual double Now() = 0;                   // milliseconds
        virtual void WaitFor(Wait wait) = 0;        // returns to the browser once
    };

    // Returns to the browser at least once, and comes back when the next frame is due.
    void Pace(Page& page);
    // When the next frame is due, on the page's clock (once Pace has run).
    double Due() const { return due; }
    // How long the game worked on the last frame: from the end of one pace to the start of the next.
    double LastWorkMs() const { return lastWorkMs; }

private:
    bool started = false;
    double due = 0.0;
    double resumed = 0.0;
    double lastWorkMs = 0.0;
};
