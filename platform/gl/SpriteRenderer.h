// Draws textured quads: screen blits, text lines and camera-facing
// billboards, with the game's blend modes. A picture drawn "transparent" is
// weighted by its own alpha; the blend value scales that (alpha) or the
// amount added (add). Opaque drawing is done without blending and with the
// plainest shader, which a software renderer copies fastest (the full-screen
// background every frame). Used by GlRenderer on the thread holding the context.
#pragma once

#include "platform/platform.h"
#include "platform/gl/GlHeaders.h"
#include "platform/gl/Mat4.h"
#include "platform/gl/ShaderProgram.h"

#include <array>

struct SpriteVertex {
    float x, y, z;
    float u, v;
};

struct SpriteBlend {
    BlendMode mode = BlendMode::None;
    int value = 255;   // 0..255
};

// What is drawn and how it meets the depth buffer.
struct SpritePicture {
    GLuint texture = 0;
    bool hasAlpha = true;       // some texel is not fully opaque
    bool transparent = false;   // weighted by its own alpha
    bool exact = false;         // texel for pixel, unscaled and unturned: no filtering needed
};

class SpriteRenderer {
public:
    bool Init();
    void Release();

    // quad: top left, top right, bottom left, bottom right of the picture.
    // Screen blits pass depthTest = false and never write depth; billboards
    // pass the scene's depth settings.
    void Draw(const Mat4& transform, const SpriteVertex quad[4], SpritePicture picture, SpriteBlend blend,
              bool depthTest, bool depthWrite);

private:
    enum Shader { Plain, ScaledAlpha, ConstantAlpha, CutOut, shaderCount };
    struct Program {
        ShaderProgram program;
        GLint transform = -1;
        GLint alpha = -1;
        GLint picture = -1;
    };

    std::array<Program, shaderCount> programs;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint smoothSampler = 0;    // scaled or turned pictures
    GLuint exactSampler = 0;     // texel for pixel: nearest is exact, and a software renderer copies it fastest
};
