// Test support: the X display seen from outside a program, as a player would
// see it: find a top-level window by its title, read its pixels from the
// screen, and type a key into it through the XTest extension. Owns its
// connection to the display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class X11Display {
public:
    // Connects to the display named (":3"), or to $DISPLAY when none is;
    // IsOpen tells whether that worked.
    explicit X11Display(const char* name = nullptr);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    bool IsOpen() const { return display != nullptr; }

    // The window whose title is exactly name, searched from the root down; 0 when none.
    unsigned long FindWindow(const std::string& name) const;

    // The window's pixels as shown on the screen, 0xRRGGBB each, row by row;
    // empty when the window cannot be read (not mapped yet).
    std::vector<std::uint32_t> Capture(unsigned long window, int& width, int& height) const;

    // Focuses the window and presses then releases the key (an X keysym name, "Escape").
    void TypeKey(unsigned long window, const std::string& keysym, int holdMilliseconds) const;

private:
    unsigned long Search(unsigned long window, const std::string& name) const;

    struct _XDisplay* display = nullptr;
};
