// Threads for a page that has only one: a started procedure runs as a fiber
// beside the main one, and the two take turns exactly as the headless
// backend's threads do, so the loading screen shows the same frames in the
// page as in the simulator. A load on the main fiber while a procedure runs
// lets it present loadFrames frames and returns once it has; ThreadWait lets it
// run to its end. While the main fiber waits for a file on its way, a
// running procedure shows held frames, one at a time, that the game's frame
// clock does not count. Each fiber may return to the browser (a frame wait, a
// decode) and comes back to where it was. Owned by WebBackend; one thread.
#pragma once

#include "platform/platform.h"

#include <emscripten/fiber.h>

#include <map>
#include <memory>
#include <vector>

class CooperativeThreads {
public:
    static constexpr int loadFrames = 15;     // frames a started procedure may present per load

    CooperativeThreads();
    CooperativeThreads(const CooperativeThreads&) = delete;
    CooperativeThreads& operator=(const CooperativeThreads&) = delete;

    ThreadHandle Start(ThreadProcedure procedure);
    // True when the procedure came to its end during this wait.
    bool Wait(ThreadHandle thread);
    void Close(ThreadHandle thread);

    // On the main fiber, after every load: a running procedure gets its frames.
    void AfterLoad();
    // On the main fiber while it waits for a file: a running procedure presents
    // one held frame. False when no procedure runs (nothing was presented).
    bool HoldFrame();
    // Whether the frame being presented now is a held one.
    bool Holding() const { return holding; }
    // Around every present: a started fiber presents only on its turn.
    void BeforePresent();
    void AfterPresent();
    bool OnStartedFiber() const { return current != nullptr; }

private:
    struct Fiber {
        emscripten_fiber_t context{};
        std::vector<char> stack;
        std::vector<char> asyncifyStack;
        ThreadProcedure procedure = nullptr;
        bool finished = false;
        CooperativeThreads* owner = nullptr;
    };

    static void FiberMain(void* fiber);
    bool HasTurn() const { return credits > 0 || mainWaiting; }
    void RunUntilParked(Fiber& fiber);     // main fiber: hands over until the fiber gives back
    void ParkUntilTurn();                  // started fiber: gives back until it has a turn

    emscripten_fiber_t mainContext{};
    std::vector<char> mainAsyncifyStack;
    std::map<ThreadHandle, std::unique_ptr<Fiber>> fibers;
    ThreadHandle nextThread = 1;
    Fiber* current = nullptr;              // the started fiber running now; null on the main one
    int credits = 0;
    bool mainWaiting = false;
    bool holding = false;
};
