/*
 * Draws one textured quad per call with a single small shader. Init builds the program, looks up
 * its uniforms and sets up one vertex array and buffer, which every Draw refills. Draw sets the
 * blend, depth and culling state it needs each time, so it does not depend on what was drawn
 * before, and it leaves that state changed for whatever draws next.
 */
#include "platform/sdl/SpriteRenderer.h"

#include <cstddef>

namespace {

// Inputs 0 and 1 must stay the position and uv that Init wires to SpriteVertex.
const char* const vertexSource = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
uniform mat4 transform;
out vec2 texCoord;
void main()
{
    gl_Position = transform * vec4(position, 1.0);
    texCoord = uv;
}
)";

// Premultiplied output, so one blend function serves opaque and alpha drawing.
const char* const fragmentSource = R"(#version 330 core
in vec2 texCoord;
uniform sampler2D picture;
uniform float alpha;
uniform bool useAlpha;
out vec4 fragColour;
void main()
{
    vec4 texel = texture(picture, texCoord);
    float a = (useAlpha ? texel.a : 1.0) * alpha;
    // Clear texels leave no trace, not even in the depth buffer.
    if (a < 0.002) discard;
    fragColour = vec4(texel.rgb * a, a);
}
)";

}  // namespace

bool SpriteRenderer::Init()
{
    if (!program.Build("sprite", vertexSource, fragmentSource)) return false;
    transformLocation = program.Uniform("transform");
    alphaLocation = program.Uniform("alpha");
    useAlphaLocation = program.Uniform("useAlpha");
    pictureLocation = program.Uniform("picture");

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(SpriteVertex) * 4, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, u)));
    glBindVertexArray(0);
    return true;
}

void SpriteRenderer::Release()
{
    program.Release();
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    // Zeroed names make a second Release skip the deletes.
    vertexBuffer = 0;
    vertexArray = 0;
}

void SpriteRenderer::Draw(const Mat4& transform, const SpriteVertex quad[4], GLuint texture, SpriteBlend blend,
                          bool transparent, bool depthTest, bool depthWrite)
{
    if (!program.Valid() || texture == 0) return;
    float alpha = 1.0f;
    // A value of 128 gives about 0.502; without a blend mode the value is ignored and alpha stays
    // 1.
    if (blend.mode != BlendMode::None) alpha = static_cast<float>(blend.value) / 255.0f;
    if (blend.mode != BlendMode::None && blend.value <= 0) return;

    glEnable(GL_BLEND);
    // The shader has already multiplied the colour by alpha, so the source factor is GL_ONE in
    // both cases; multiplying again would darken the quad.
    if (blend.mode == BlendMode::Add)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    // A mirrored quad has its winding turned round and would vanish with culling on.
    glDisable(GL_CULL_FACE);

    program.Use();
    glUniformMatrix4fv(transformLocation, 1, GL_FALSE, transform.m.data());
    glUniform1f(alphaLocation, alpha);
    glUniform1i(useAlphaLocation, transparent ? 1 : 0);
    glUniform1i(pictureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Fresh storage for every quad: rewriting storage an earlier draw still
    // reads would make a software renderer finish that draw first.
    glBufferData(GL_ARRAY_BUFFER, sizeof(SpriteVertex) * 4, quad, GL_STREAM_DRAW);
    // The strip makes two triangles: top left, top right, bottom left, and then top right, bottom
    // left, bottom right.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}
