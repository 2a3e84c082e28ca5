// Draws textured quads: screen blits, text lines and camera-facing
// billboards, with the game's blend modes. A picture drawn "transparent" is
// weighted by its own alpha; the blend value scales that (alpha) or the
// amount added (add). Used by SdlBackend on the thread holding the context.
#pragma once

#include "platform/platform.h"
#include "platform/sdl/GlHeaders.h"
#include "platform/sdl/Mat4.h"
#include "platform/sdl/ShaderProgram.h"

struct SpriteVertex {
    float x, y, z;
    float u, v;
};

struct SpriteBlend {
    BlendMode mode = BlendMode::None;
    int value = 255;   // 0..255
};

class SpriteRenderer {
public:
    bool Init();
    void Release();

    // quad: top left, top right, bottom left, bottom right of the picture.
    // Screen blits pass depthTest = false and never write depth; billboards
    // pass the scene's depth settings.
    void Draw(const Mat4& transform, const SpriteVertex quad[4], GLuint texture, SpriteBlend blend,
              bool transparent, bool depthTest, bool depthWrite);

private:
    ShaderProgram program;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLint transformLocation = -1;
    GLint alphaLocation = -1;
    GLint useAlphaLocation = -1;
    GLint pictureLocation = -1;
};
