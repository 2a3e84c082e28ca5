#include "platform/gl/AdditiveLayer.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdint>

namespace {

// The quad lies in the pieces' plane, so the depth test sees what each piece would.
const char* const composeVertex = R"(
layout(location = 0) in vec2 corner;
uniform mat4 viewProjection;
uniform float planeZ;
out vec3 clip;
void main()
{
    gl_Position = viewProjection * vec4(corner, planeZ, 1.0);
    clip = gl_Position.xyw;
}
)";

// Texel for pixel: the layer covers the logical viewport as the frame does.
const char* const composeFragment = R"(
in vec3 clip;
uniform sampler2D layer;
uniform float opacity;
out vec4 fragColour;
void main()
{
    fragColour = texture(layer, clip.xy / clip.z * 0.5 + 0.5) * opacity;
}
)";

// How far a piece's edge pixels may reach beyond its box, in world units.
constexpr float boxMargin = 2.0f;
// The plane is cut into square cells of this side; composing covers only the
// cells a piece touches, so a short rail costs little more than none.
constexpr float cellSide = 32.0f;
// Composing a cell costs about as much as drawing this many pieces on the
// software renderer (render_bench: a winding rail of 5,000 pieces, 12 to a
// cell, draws faster piece by piece; one of 20,000, 40 to a cell, through the
// layer): with fewer pieces to a cell they are drawn one by one.
constexpr std::size_t piecesPerCellForLayer = 20;

bool SameBits(const float* a, const float* b, std::size_t count)
{
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

}  // namespace

bool LayerView::operator==(const LayerView& other) const
{
    return model == other.model && viewProjection.m == other.viewProjection.m &&
           cameraPosition.x == other.cameraPosition.x && cameraPosition.y == other.cameraPosition.y &&
           cameraPosition.z == other.cameraPosition.z && lightDirection.x == other.lightDirection.x &&
           lightDirection.y == other.lightDirection.y && lightDirection.z == other.lightDirection.z &&
           lighting == other.lighting && viewport.x == other.viewport.x && viewport.y == other.viewport.y &&
           viewport.width == other.viewport.width && viewport.height == other.viewport.height;
}

// ---------------------------------------------------------------- life

bool AdditiveLayer::Init()
{
    if (!program.Build("additive layer", composeVertex, composeFragment)) return false;
    viewProjectionUniform = program.Uniform("viewProjection");
    planeUniform = program.Uniform("planeZ");
    opacityUniform = program.Uniform("opacity");
    layerUniform = program.Uniform("layer");
    glGenVertexArrays(1, &quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindVertexArray(quadArray);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void AdditiveLayer::Release()
{
    program.Release();
    if (quadBuffer) glDeleteBuffers(1, &quadBuffer);
    if (quadArray) glDeleteVertexArrays(1, &quadArray);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    quadBuffer = quadArray = framebuffer = texture = 0;
    width = height = 0;
    unavailable = false;
    holding = false;
    held.clear();
}

void AdditiveLayer::DropPicture()
{
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
    width = height = 0;
    holding = false;
    held.clear();
}

void AdditiveLayer::SetUse(LayerUse rule)
{
    use = rule;
    holding = false;
    held.clear();
}

// ---------------------------------------------------------------- the draws it holds

std::optional<std::size_t> AdditiveLayer::Prepare(const LayerView& next, const std::vector<float>& offsets,
                                                  Vec3 lowest, Vec3 highest)
{
    if (use == LayerUse::Never || unavailable || !program.Valid() || offsets.empty() || lowest.z != highest.z) return std::nullopt;
    const std::size_t count = offsets.size() / floatsPerDraw;
    const float nextPlane = offsets[2] + lowest.z;

    // 1. Start afresh unless the same view holds a beginning of these very draws.
    const bool continues = holding && view == next && planeZ == nextPlane && held.size() <= offsets.size() &&
                           SameBits(held.data(), offsets.data(), held.size());
    if (!continues && !StartAfresh(next, nextPlane)) return std::nullopt;

    // 2. Every new draw must lie in the plane; one that does not, and the layer declines.
    const std::size_t from = held.size() / floatsPerDraw;
    for (std::size_t i = from; i < count; ++i) {
        if (offsets[i * floatsPerDraw + 2] + lowest.z != planeZ) {
            holding = false;
            held.clear();
            return std::nullopt;
        }
    }
    // 3. The new draws are held from now on.
    for (std::size_t i = from; i < count; ++i)
        MarkCells(offsets[i * floatsPerDraw], offsets[i * floatsPerDraw + 1], lowest, highest);
    held.insert(held.end(), offsets.begin() + static_cast<std::ptrdiff_t>(held.size()), offsets.end());
    // 4. Until the pieces crowd the cells, drawing each is cheaper than composing.
    if (use == LayerUse::WhenCrowded && count < piecesPerCellForLayer * cells.size()) return std::nullopt;
    // 5. The caller draws those not in the picture yet into the layer.
    const std::size_t firstMissing = inPicture;
    inPicture = count;
    return firstMissing;
}

bool AdditiveLayer::StartAfresh(const LayerView& next, float plane)
{
    holding = false;
    held.clear();
    if (!Reallocate(next.viewport.width, next.viewport.height)) return false;
    view = next;
    inPicture = 0;
    BeginDrawing();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EndDrawing();
    planeZ = plane;
    cells.clear();
    cellCorners.clear();
    cellsChanged = true;
    holding = true;
    return true;
}

bool AdditiveLayer::Reallocate(int w, int h)
{
    if (w <= 0 || h <= 0) return false;
    if (texture && w == width && h == height) return true;
    if (!texture) glGenTextures(1, &texture);
    if (!framebuffer) glGenFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width = w;
    height = h;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    if (!complete) {
        // No float target here: the pieces are drawn one by one from now on.
        unavailable = true;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        framebuffer = texture = 0;
        width = height = 0;
    }
    return complete;
}

void AdditiveLayer::MarkCells(float x, float y, Vec3 lowest, Vec3 highest)
{
    const auto cell = [](float v) { return static_cast<std::int32_t>(std::floor(v / cellSide)); };
    const std::int32_t left = cell(x + lowest.x - boxMargin), right = cell(x + highest.x + boxMargin);
    const std::int32_t bottom = cell(y + lowest.y - boxMargin), top = cell(y + highest.y + boxMargin);
    for (std::int32_t cx = left; cx <= right; ++cx) {
        for (std::int32_t cy = bottom; cy <= top; ++cy) {
            const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
                                      static_cast<std::uint32_t>(cy);
            if (!cells.insert(key).second) continue;
            const float x0 = static_cast<float>(cx) * cellSide, x1 = x0 + cellSide;
            const float y0 = static_cast<float>(cy) * cellSide, y1 = y0 + cellSide;
            cellCorners.insert(cellCorners.end(), {x0, y0, x1, y0, x0, y1, x0, y1, x1, y0, x1, y1});
            cellsChanged = true;
        }
    }
}

// ---------------------------------------------------------------- drawing

void AdditiveLayer::BeginDrawing()
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void AdditiveLayer::EndDrawing()
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(view.viewport.x, view.viewport.y, view.viewport.width, view.viewport.height);
}

void AdditiveLayer::Compose(float opacity, bool depthTest)
{
    if (!holding || inPicture == 0) return;
    program.Use();
    glUniformMatrix4fv(viewProjectionUniform, 1, GL_FALSE, view.viewProjection.m.data());
    glUniform1f(planeUniform, planeZ);
    glUniform1f(opacityUniform, opacity);
    glUniform1i(layerUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    glDisable(GL_CULL_FACE);
    if (depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);

    glBindVertexArray(quadArray);
    if (cellsChanged) {
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cellCorners.size() * sizeof(float)),
                     cellCorners.data(), GL_DYNAMIC_DRAW);
        cellsChanged = false;
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cellCorners.size() / 2));
    glBindVertexArray(0);
}
