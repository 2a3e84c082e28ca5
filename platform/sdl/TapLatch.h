// Buttons followed through their press and release events and read once a
// frame: one pressed and let go between two frames still reads down on the
// next frame and up on the one after, so a tap shorter than a frame is never
// lost. Owned by InputReader (keys, mouse buttons); main thread only.
#pragma once

#include <bitset>
#include <cstddef>

template <std::size_t count>
class TapLatch {
public:
    // At the start of each frame's events: taps of the frame before are let go.
    void NextFrame()
    {
        down &= ~releaseLater;
        releaseLater.reset();
        pressed.reset();
    }

    void Press(std::size_t button)
    {
        down.set(button);
        pressed.set(button);
        releaseLater.reset(button);
    }

    void Release(std::size_t button)
    {
        // Pressed since the last frame: it is seen down for one frame first.
        if (pressed.test(button))
            releaseLater.set(button);
        else
            down.reset(button);
    }

    bool IsDown(std::size_t button) const { return down.test(button); }
    const std::bitset<count>& Down() const { return down; }
    // Down and not let go since: what is physically held now.
    std::bitset<count> Held() const { return down & ~releaseLater; }
    void Clear() { *this = TapLatch(); }

private:
    std::bitset<count> down;           // what this frame reads
    std::bitset<count> pressed;        // went down since the frame began
    std::bitset<count> releaseLater;   // went up again since then: up from the next frame
};
