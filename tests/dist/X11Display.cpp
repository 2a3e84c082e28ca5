/*
 * Finds a window by walking the X window tree, copies its area from the root window and sends it
 * synthetic key events. The id from FindWindow goes into Capture and TypeKey, which ask the server
 * for the window's geometry on each call. All of them use the connection the constructor opened,
 * and rely on the Xlib error handler it installs for the whole process: a window that vanishes in
 * between makes a call fail instead of ending the program.
 */
#include "dist/X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace {

XErrorHandler otherErrors = nullptr;

// A window that goes away while the tree is walked or a window is looked at
// (other programs' windows come and go: Wine's among them) is no window to
// find; any other error goes to the handler there was before.
int IgnoreVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch) return 0;
    return otherErrors ? otherErrors(display, error) : 0;
}

}  // namespace

X11Display::X11Display(const char* name)
    : display(XOpenDisplay(name))
{
    // The static swaps the handler once per process. A second swap would return
    // IgnoreVanishedWindows itself as the previous handler, and passing an error on would then
    // recurse without end.
    static const XErrorHandler previous = XSetErrorHandler(IgnoreVanishedWindows);
    otherErrors = previous;
}

X11Display::~X11Display()
{
    if (display) XCloseDisplay(display);
}

unsigned long X11Display::FindWindow(const std::string& name) const
{
    if (!display) return 0;
    return Search(DefaultRootWindow(display), name);
}

unsigned long X11Display::Search(unsigned long window, const std::string& name) const
{
    // Depth first, the window before its children; the title belongs to Xlib's allocator and is
    // freed before either way out.
    char* title = nullptr;
    if (XFetchName(display, window, &title) && title) {
        const bool match = name == title;
        XFree(title);
        if (match) return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = Search(children[i], name);
    if (children) XFree(children);
    return found;
}

std::vector<std::uint32_t> X11Display::Capture(unsigned long window, int& width, int& height) const
{
    width = height = 0;
    XWindowAttributes attributes;
    // The size is already zero here, so a window that is gone or not viewable gives an empty
    // result and no stale dimensions.
    if (!display || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return {};
    // Read the screen where the window stands: what is shown, whoever drew it.
    int x = 0, y = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(display);
    // Turns the window's own corner into root coordinates, because the image is taken from the
    // root window.
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    XImage* image = XGetImage(display, root, x, y, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return {};
    width = attributes.width;
    height = attributes.height;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xffffff);
    XDestroyImage(image);
    return pixels;
}

void X11Display::TypeKey(unsigned long window, const std::string& keysym, int holdMilliseconds) const
{
    if (!display) return;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XWarpPointer(display, None, window, 0, 0, 0, 0, attributes.width / 2, attributes.height / 2);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    // Sends the press before the sleep; left in Xlib's buffer, it would go out together with the
    // release and the key would not be held.
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMilliseconds));
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}
