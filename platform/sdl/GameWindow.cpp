/*
 * Opens an SDL window with an OpenGL context and maps between the logical screen and the window's
 * real pixels. Open tries two depth sizes and leaves the context current with vsync off;
 * EnableVsyncAt may turn it on later. LogicalViewport works out the letterboxed rectangle from the
 * drawable size, and ToLogical runs the same rectangle backwards for mouse points. Most methods
 * check the window pointer, so they do nothing or report failure while it is closed.
 */
#include "platform/sdl/GameWindow.h"

#include <SDL_image.h>
#ifdef _WIN32
#include "platform/gl/GlHeaders.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int fallbackIconSize = 64;

// Requests a 32-bit colour, 24-bit depth, double-buffered 3.3 core context.
void RequestContext(int depthBits)
{
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before each attempt.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
}

// A plain icon for builds without the picture: a ring of the game's colours.
SDL_Surface* DrawFallbackIcon()
{
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, fallbackIconSize, fallbackIconSize, 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    if (!icon) return nullptr;
    auto* pixels = static_cast<Uint8*>(icon->pixels);
    // The middle of 64 pixels numbered 0 to 63 is 31.5, between two pixels, which keeps the ring
    // symmetric.
    const float centre = (fallbackIconSize - 1) * 0.5f;
    for (int y = 0; y < fallbackIconSize; ++y)
        for (int x = 0; x < fallbackIconSize; ++x) {
            // Rows are pitch bytes apart, which may be more than 64 * 4.
            Uint8* p = pixels + y * icon->pitch + x * 4;
            const float d = std::hypot(x - centre, y - centre);
            const bool ring = d > 18.0f && d < 30.0f;
            const bool dot = d < 9.0f;
            // RGBA32 means red, green, blue, alpha in byte order on any machine. Pixel (31, 8)
            // lies about 23.5 from the centre and falls in the ring; (31, 31) lies about 0.7 away
            // and falls in the dot. The rest gets alpha 0.
            p[0] = ring ? 40 : 255;
            p[1] = ring ? 140 : 220;
            p[2] = ring ? 255 : 0;
            p[3] = (ring || dot) ? 255 : 0;
        }
    return icon;
}

}  // namespace

GameWindow::~GameWindow()
{
    Close();
}

bool GameWindow::Open(int width, int height, bool windowed)
{
    // Sizes of zero or less fall back to 1280 x 720.
    logicalWidth = width > 0 ? width : 1280;
    logicalHeight = height > 0 ? height : 720;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // A 24-bit depth buffer where there is one, else 16 bits.
    for (const int depthBits : {24, 16}) {
        RequestContext(depthBits);
        window = SDL_CreateWindow("Velorin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  logicalWidth, logicalHeight, flags);
        if (!window) continue;
        context = SDL_GL_CreateContext(window);
        if (context) break;
        // The depth size belongs to the window's pixel format, so the next attempt needs a new
        // window.
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) {
        std::fprintf(stderr, "velorin: could not open a window with OpenGL 3.3: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
#ifdef _WIN32
    // Windows hands out OpenGL's later functions only through the context.
    if (!LoadGlFunctions(SDL_GL_GetProcAddress)) {
        std::fprintf(stderr, "velorin: the OpenGL 3.3 context lacks functions the renderer needs\n");
        Close();
        return false;
    }
#endif
    // The swap interval applies to the current context, so it is set after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(0);
    return true;
}

void GameWindow::Close()
{
    // The context goes before its window, and both pointers are cleared so that the destructor can
    // call Close again after an explicit one.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

void GameWindow::SetTitle(const std::string& title)
{
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

void GameWindow::SetIcon(const unsigned char* png, std::size_t size)
{
    if (!window) return;
    SDL_Surface* icon = nullptr;
    // The final 1 makes SDL_image close the memory stream, even when the picture does not load.
    if (png && size > 0) icon = IMG_Load_RW(SDL_RWFromConstMem(png, static_cast<int>(size)), 1);
    if (!icon) icon = DrawFallbackIcon();
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(icon);
}

void GameWindow::ToggleFullScreen()
{
    SetFullScreen(!IsFullScreen());
}

// Full screen on the desktop's own mode: the display keeps its resolution
// and the logical screen is letterboxed into it as into any window.
void GameWindow::SetFullScreen(bool fullScreen)
{
    if (!window || fullScreen == IsFullScreen()) return;
    if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        SDL_Log("VIDEO: could not switch full screen %s: %s", fullScreen ? "on" : "off", SDL_GetError());
}

bool GameWindow::IsFullScreen() const
{
    // The desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test covers
    // that mode.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool GameWindow::EnableVsyncAt(int refreshRate)
{
    if (!window) return false;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return false;
    // Vsync only where the display's own rate is the game's: elsewhere it would
    // run the game too fast or too slow.
    if (mode.refresh_rate < refreshRate - 1 || mode.refresh_rate > refreshRate + 1) return false;
    return SDL_GL_SetSwapInterval(1) == 0;
}

void GameWindow::Swap()
{
    if (window) SDL_GL_SwapWindow(window);
}

bool GameWindow::MakeCurrent()
{
    // A context can be current on only one thread at a time, so the thread that holds it must call
    // ReleaseCurrent before another calls this.
    return window && SDL_GL_MakeCurrent(window, context) == 0;
}

void GameWindow::ReleaseCurrent()
{
    if (window) SDL_GL_MakeCurrent(window, nullptr);
}

void GameWindow::DrawableSize(int* width, int* height) const
{
    *width = logicalWidth;
    *height = logicalHeight;
    // The logical size set above stands in while there is no window.
    if (window) SDL_GL_GetDrawableSize(window, width, height);
}

bool GameWindow::ToLogical(int windowX, int windowY, int* x, int* y) const
{
    int windowWidth = 0, windowHeight = 0;
    if (window) SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    int width = 0, height = 0;
    DrawableSize(&width, &height);
    const Viewport v = LogicalViewport();
    if (windowWidth <= 0 || windowHeight <= 0 || v.width <= 0 || v.height <= 0) return false;
    // Window points to drawable pixels (more of them on a high-density
    // display), then into the viewport; its top bar is the one left above it.
    const double pixelX = static_cast<double>(windowX) * width / windowWidth;
    const double pixelY = static_cast<double>(windowY) * height / windowHeight;
    // The viewport's y counts from the bottom as in OpenGL, while mouse points count from the top.
    // In a drawable 2000 pixels high with y 437 and height 1125, the top bar is 438.
    const int top = height - v.y - v.height;
    // Rounding down keeps a point just left of or above the picture negative; a plain cast would
    // turn -0.5 into 0 and count it as on the screen.
    const double logicalX = std::floor((pixelX - v.x) * logicalWidth / v.width);
    const double logicalY = std::floor((pixelY - top) * logicalHeight / v.height);
    // On the bars x and y are left untouched. The limits are exclusive: 1279 is the last column of
    // 1280.
    if (logicalX < 0 || logicalY < 0 || logicalX >= logicalWidth || logicalY >= logicalHeight) return false;
    *x = static_cast<int>(logicalX);
    *y = static_cast<int>(logicalY);
    return true;
}

Viewport GameWindow::LogicalViewport() const
{
    int width = 0, height = 0;
    DrawableSize(&width, &height);
    // With no drawable area to fit into, the unscaled logical screen is returned, which also
    // avoids a viewport of size zero.
    if (width <= 0 || height <= 0) return {0, 0, logicalWidth, logicalHeight};
    // The largest rectangle of the logical aspect that fits, centred.
    Viewport v;
    // Compares the two aspects by cross-multiplying, in 64 bits against overflow. A 2560 x 1080
    // drawable is wider than 16:9, so the height fills it, the width becomes 1920 and each side
    // bar is 320. At 1920 x 1200 the width fills it, the height becomes 1080 and the bars are 60.
    if (static_cast<long long>(width) * logicalHeight > static_cast<long long>(height) * logicalWidth) {
        v.height = height;
        v.width = static_cast<int>(std::lround(static_cast<double>(height) * logicalWidth / logicalHeight));
    } else {
        v.width = width;
        v.height = static_cast<int>(std::lround(static_cast<double>(width) * logicalHeight / logicalWidth));
    }
    v.x = (width - v.width) / 2;
    v.y = (height - v.height) / 2;
    return v;
}
