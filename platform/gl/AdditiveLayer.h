// A picture kept between frames of additive draws that never move: the
// rail's pieces. Laid pieces stay where they are, all in one plane, and only
// add light to what lies behind them, so their sum can be drawn once into a
// layer as they come and added to each frame over the cells of the plane the
// pieces touch: a frame then costs the same however long the rail is.
//
// The layer holds the light of a list of draws (offsets of one model) seen
// through one camera on one viewport. A list that only grew since the last
// frame adds its new draws; anything else (another model, camera or light, a
// shorter or changed list, a resized window, a new context) starts it afresh.
// Composing tests each pixel against the frame's depth as the pieces would
// (they all lie in the plane of the cells) and scales the light by the model's
// opacity, so fades and what stands in front look as drawing each piece does.
// The sum is kept in half floats, so overlapping pieces saturate only where
// the frame does; where float targets are missing (some OpenGL ES 3.0
// devices) the layer declines and the pieces are drawn one by one.
// Owned by ModelRenderer, which draws the new pieces into it; used on the
// thread holding the GL context.
#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/GlSurface.h"
#include "platform/gl/Mat4.h"
#include "platform/gl/ShaderProgram.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

// What the layer's picture depends on besides the draws themselves.
struct LayerView {
    int model = -1;
    Mat4 viewProjection;
    Vec3 cameraPosition{};
    Vec3 lightDirection{};
    bool lighting = true;
    Viewport viewport;

    bool operator==(const LayerView& other) const;
};

// When the layer serves: never (every piece drawn anew, to compare), once the
// pieces crowd the cells they touch (the game's way), or always (to test it).
enum class LayerUse { Never, WhenCrowded, Always };

class AdditiveLayer {
public:
    static constexpr int floatsPerDraw = 3;   // an offset: the draws only move the model

    bool Init();
    void Release();
    // Starts afresh under the new rule (Never: Prepare always declines).
    void SetUse(LayerUse use);
    // Lets go of the picture and its storage (the compiled drawing stays):
    // they come back when a rail next needs them.
    void DropPicture();
    LayerUse Use() const { return use; }

    // Readies the layer for these draws of a flat model whose box is lowest..highest:
    // the index of the first draw whose light is not in its picture yet (0 after
    // starting afresh), which the caller then draws into it; or nothing when it
    // cannot serve them, or while drawing them one by one is cheaper (few pieces
    // to the cells they touch). It keeps count of them either way, so the
    // picture is caught up at once when the rail grows crowded.
    std::optional<std::size_t> Prepare(const LayerView& view, const std::vector<float>& offsets, Vec3 lowest,
                                       Vec3 highest);
    // Drawing goes into the layer between these two; End returns to the frame.
    void BeginDrawing();
    void EndDrawing();
    // Adds the layer's light, times opacity, to the frame.
    void Compose(float opacity, bool depthTest);

private:
    bool StartAfresh(const LayerView& next, float planeZ);   // false without a float target
    bool Reallocate(int width, int height);
    void MarkCells(float x, float y, Vec3 lowest, Vec3 highest);   // the cells a piece at (x, y) touches

    LayerUse use = LayerUse::WhenCrowded;
    bool unavailable = false;          // the context offers no float target
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLint previousFramebuffer = 0;
    int width = 0;
    int height = 0;

    ShaderProgram program;
    GLint viewProjectionUniform = -1, planeUniform = -1, opacityUniform = -1,
          layerUniform = -1;
    GLuint quadArray = 0;
    GLuint quadBuffer = 0;

    bool holding = false;              // view, plane and held draws describe the picture
    LayerView view;
    float planeZ = 0.0f;
    std::vector<float> held;           // offsets of the draws seen since starting afresh, in order
    std::size_t inPicture = 0;         // how many of them the picture holds
    std::unordered_set<std::uint64_t> cells;   // the plane's cells some piece touches
    std::vector<float> cellCorners;    // two triangles a cell, in the plane, for composing
    bool cellsChanged = true;          // the quad buffer does not hold cellCorners yet
};
