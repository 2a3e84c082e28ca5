// The shared GL renderer on an OpenGL ES 3.0 context, the kind a browser's
// WebGL 2 gives: its shaders build with the ES version line, and a picture, a
// grid cell and a textured model come out as on the desktop. Runs in a window
// of its own (Mesa offers ES contexts under Xvfb too).
#include "platform/gl/GlHeaders.h"
#include "platform/gl/GlRenderer.h"
#include "platform/mqo/MqoModel.h"
#include "platform/sdl/PictureFile.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int side = 128;

std::string Fixture(const std::string& name)
{
    return std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/sdl/" + name;
}

// A square window with an ES 3.0 context, current on this thread while it lives;
// the context that was current before comes back afterwards.
class EsWindow : public GlSurface {
public:
    EsWindow()
    {
        previousWindow = SDL_GL_GetCurrentWindow();
        previousContext = SDL_GL_GetCurrentContext();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow("Velorin ES renderer test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, side,
                                  side, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~EsWindow() override
    {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (previousContext) SDL_GL_MakeCurrent(previousWindow, previousContext);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    EsWindow(const EsWindow&) = delete;
    EsWindow& operator=(const EsWindow&) = delete;

    bool Open() const { return context != nullptr; }
    bool HasContext() const override { return true; }
    Viewport LogicalViewport() const override { return Viewport{0, 0, side, side}; }
    void DrawableSize(int* width, int* height) const override { *width = *height = side; }

    // r, g, b, a of the pixel at (x, y), origin top left.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const
    {
        std::array<std::uint8_t, 4> pixel{};
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, side - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

private:
    SDL_Window* previousWindow = nullptr;
    SDL_GLContext previousContext = nullptr;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

::testing::AssertionResult Near(std::array<std::uint8_t, 4> pixel, int r, int g, int b)
{
    const int tolerance = 3;
    if (std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
        std::abs(pixel[2] - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << int(pixel[0]) << ", " << int(pixel[1]) << ", "
                                         << int(pixel[2]) << "), expected (" << r << ", " << g << ", " << b << ")";
}

}  // namespace

TEST(EsRenderer, BuildsItsShadersAndDrawsPicturesCellsAndModels)
{
    EsWindow es;
    ASSERT_TRUE(es.Open()) << "no OpenGL ES 3.0 context: " << SDL_GetError();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    ASSERT_EQ(std::strncmp(version, "OpenGL ES", 9), 0) << version;

    GlRenderer renderer(es);
    renderer.SetScreenSize(side, side);
    ASSERT_TRUE(renderer.Start());
    renderer.Clear();

    // The quadrants picture (red, green over blue, white) stretched over the top left quarter.
    std::optional<Picture> quadrants = LoadPicture(Fixture("quadrants.png"));
    ASSERT_TRUE(quadrants);
    const int whole = renderer.AddImage(*quadrants);
    renderer.BlitStretched(0, 0, side / 2, side / 2, whole, false);
    // Its bottom right cell (white) as a grid cell, in the top right quarter.
    std::array<int, 4> cells{};
    ASSERT_EQ(renderer.AddImageGrid(&*quadrants, 4, 2, 2, quadrants->width / 2, quadrants->height / 2, cells.data()), 0);
    renderer.BlitStretched(side / 2, 0, side, side / 2, cells[3], false);
    // The textured quad (the same picture on a 100-unit square, lit by its emission) in front of the camera.
    const std::optional<MqoModel> document = LoadMqoFile(Fixture("textured_quad.mqo"));
    ASSERT_TRUE(document);
    const int model = renderer.AddModel(ModelEntry::FromMqo(*document, Fixture(""), LoadPicture));
    renderer.ModelPosition(model, {0.0f, 0.0f, 0.0f});
    renderer.ModelDraw(model);
    renderer.Flush();

    EXPECT_TRUE(Near(es.PixelAt(side / 8, side / 8), 255, 0, 0));
    EXPECT_TRUE(Near(es.PixelAt(side * 3 / 8, side * 3 / 8), 255, 255, 255));
    EXPECT_TRUE(Near(es.PixelAt(side * 3 / 4, side / 4), 255, 255, 255));
    // The quad spans 100 of the 577 units the screen shows at z = 0: its quarters near the middle.
    EXPECT_TRUE(Near(es.PixelAt(side / 2 - 5, side / 2 + 5), 0, 0, 255));
    EXPECT_TRUE(Near(es.PixelAt(side / 2 + 5, side / 2 + 5), 255, 255, 255));
    renderer.Release();
}
