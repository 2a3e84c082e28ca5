/*
 * Draws one textured quad per call from a small streamed vertex buffer. Init builds one program
 * per shader variant out of a shared source, two sampler objects and the vertex layout; it has to
 * succeed before Draw, and Release undoes it while the context is current. Draw works out whether
 * blending is needed, picks the variant from that, sets the depth state and then uploads and draws
 * the four corners. The vertex array and sampler are unbound afterwards, but blend, depth and
 * culling state stay as the last quad left them.
 */
#include "platform/gl/SpriteRenderer.h"

#include <cstddef>
#include <string>

namespace {

// Locations 0 and 1 are the attribute indices Init describes with glVertexAttribPointer; change
// both together.
const char* const vertexSource = R"(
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

// SHADER 0: the picture as it is. 1: its alpha scaled. 2: a constant alpha
// instead of its own. 3: scaled, and clear texels leave no trace even in the
// depth buffer (billboards that write depth).
const char* const fragmentBody = R"(
in vec2 texCoord;
uniform sampler2D picture;
uniform float alpha;
uniform bool useAlpha;
out vec4 fragColour;
void main()
{
#if SHADER == 0
    fragColour = texture(picture, texCoord);
#elif SHADER == 1
    vec4 t = texture(picture, texCoord);
    fragColour = vec4(t.rgb, t.a * alpha);
#elif SHADER == 2
    fragColour = vec4(texture(picture, texCoord).rgb, alpha);
#else
    vec4 t = texture(picture, texCoord);
    float a = (useAlpha ? t.a : 1.0) * alpha;
    if (a < 0.002) discard;
    fragColour = vec4(t.rgb, a);
#endif
}
)";

}  // namespace

bool SpriteRenderer::Init()
{
    for (int shader = 0; shader < shaderCount; ++shader) {
        Program& p = programs[static_cast<std::size_t>(shader)];
        // Picks the #if branch of the shared body. Build puts the version line ahead of this
        // define, so #version still comes first.
        const std::string fragment = "#define SHADER " + std::to_string(shader) + "\n" + fragmentBody;
        if (!p.program.Build("sprite", vertexSource, fragment.c_str())) return false;
        p.transform = p.program.Uniform("transform");
        // The Plain variant never reads alpha, so its location is -1, which GL silently ignores
        // when Draw sets it.
        p.alpha = p.program.Uniform("alpha");
        p.picture = p.program.Uniform("picture");
    }

    glGenSamplers(1, &smoothSampler);
    glGenSamplers(1, &exactSampler);
    for (const GLuint sampler : {smoothSampler, exactSampler}) {
        const GLint filter = sampler == exactSampler ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(SpriteVertex) * 4, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array remembers this layout together with the buffer bound now, so Draw needs to
    // bind only the array before drawing.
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
    for (Program& p : programs) p.program.Release();
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (smoothSampler) glDeleteSamplers(1, &smoothSampler);
    if (exactSampler) glDeleteSamplers(1, &exactSampler);
    vertexBuffer = 0;
    vertexArray = 0;
    smoothSampler = 0;
    exactSampler = 0;
}

void SpriteRenderer::Draw(const Mat4& transform, const SpriteVertex quad[4], SpritePicture picture,
                          SpriteBlend blend, bool depthTest, bool depthWrite)
{
    if (picture.texture == 0 || !programs[Plain].program.Valid()) return;
    // A blend value of 0 would leave no visible trace, so the quad is skipped, depth write
    // included.
    if (blend.mode != BlendMode::None && blend.value <= 0) return;
    // Without a blend mode the value is ignored; otherwise 255 gives 1.0 and 51 gives 0.2.
    const float alpha = blend.mode == BlendMode::None ? 1.0f : static_cast<float>(blend.value) / 255.0f;
    const bool ownAlpha = picture.transparent && picture.hasAlpha;

    // 1. Blending only where something shows through.
    const bool blended = blend.mode == BlendMode::Add || alpha < 1.0f || ownAlpha;
    if (blended) {
        glEnable(GL_BLEND);
        // Both modes weight the source by the shader's alpha; Add keeps all of what is behind, the
        // other keeps the remaining share.
        glBlendFunc(GL_SRC_ALPHA, blend.mode == BlendMode::Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // 2. The plainest shader that gives the right alpha.
    Shader shader = Plain;
    // The order matters: a blended quad that writes depth must discard clear texels, or they would
    // hide what is drawn behind them later. Next, a picture not drawn transparent must have its
    // own alpha replaced. A transparent picture at full strength falls through to Plain, whose
    // alpha is already right.
    if (depthTest && depthWrite && blended)
        shader = CutOut;
    else if (blended && !picture.transparent)
        shader = ConstantAlpha;
    else if (blended && alpha < 1.0f)
        shader = ScaledAlpha;
    const Program& p = programs[shader];

    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // GL writes no depth while the depth test is off, so this mask matters only for quads drawn
    // with depthTest.
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);

    p.program.Use();
    glUniformMatrix4fv(p.transform, 1, GL_FALSE, transform.m.data());
    glUniform1f(p.alpha, alpha);
    glUniform1i(p.picture, 0);
    // Only this variant has the switch: with 0 the picture's own alpha counts as 1, so just the
    // blend value decides.
    if (shader == CutOut) glUniform1i(p.program.Uniform("useAlpha"), picture.transparent ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    // A bound sampler overrides the filter and wrap settings stored in the texture.
    glBindSampler(0, picture.exact ? exactSampler : smoothSampler);

    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Fresh storage for every quad: rewriting storage an earlier draw still
    // reads would make a software renderer finish that draw first.
    glBufferData(GL_ARRAY_BUFFER, sizeof(SpriteVertex) * 4, quad, GL_STREAM_DRAW);
    // The strip takes the corners as top left, top right, bottom left, bottom right, giving two
    // triangles that share the diagonal.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    // Models sample with their textures' own settings.
    glBindSampler(0, 0);
}
