// Draws models lit by one directional light, depth-tested, with their
// opacity and per-frame blend modes. Consecutive draws of one model are
// gathered (Queue) and drawn together as instanced draws when anything else
// happens (Flush): a rail of thousands of pieces costs a handful of draw
// calls. On a software renderer every vertex and every triangle counts, so
// each group of triangles is drawn with the smallest shader that serves it
// (no lighting, lighting, lighting with a highlight; textured or not; one
// shade per face for flat faces), and a batch whose draws are only moved,
// not turned or scaled (the rail's pieces), sends three numbers per draw.
// Used by GlRenderer on the thread holding the GL context.
#pragma once

#include "platform/gl/AdditiveLayer.h"
#include "platform/gl/GlHeaders.h"
#include "platform/gl/GlSurface.h"
#include "platform/gl/Mat4.h"
#include "platform/gl/ModelStore.h"
#include "platform/gl/ShaderProgram.h"

#include <array>
#include <vector>

// What the scene around the models is at the moment they are drawn.
struct ModelScene {
    Mat4 viewProjection;
    Vec3 cameraPosition{};
    Vec3 lightDirection{0.0f, 0.0f, 1.0f};   // the way the light travels
    bool lighting = true;
    bool depthTest = true;
    bool depthWrite = true;
    Viewport viewport;                         // the logical screen in the drawable
};

class ModelRenderer {
public:
    bool Init();
    void Release();

    // Puts the model's GPU data in place (once); false for an empty model.
    bool Upload(ModelEntry& entry);
    // Whether a draw of this model would end the batch gathered so far: a
    // different model, or the same one with another opacity. Flush first then.
    bool EndsBatch(ModelStore& store, int handle) const;
    // Adds one draw of the model with its current transform to the batch.
    void Queue(ModelStore& store, int handle);
    // Draws everything gathered; call before any other drawing or state change.
    void Flush(ModelStore& store, const ModelScene& scene);
    // Draws the model once at the given place and opacity, only moved or with a
    // whole transform, leaving its own transform and opacity as they were: its
    // GPU data, shaders and the software renderer's compiled pipelines are in
    // place for the frames after.
    void Warm(ModelStore& store, int handle, Vec3 at, float opacity, bool wholeTransform, const ModelScene& scene);
    int QueuedModel() const { return queuedModel; }
    // Additive models drawn flat and only moved (the rail) go through a layer
    // kept between frames (AdditiveLayer); off, every draw is drawn anew.
    void UseAdditiveLayer(LayerUse use) { layer.SetUse(use); }
    std::size_t QueuedCount() const { return queuedCount; }

private:
    static constexpr int floatsPerInstance = 21;   // 3 x 4 transform rows, 3 x 3 normal rows
    static constexpr int floatsPerOffset = 3;      // a draw that only moves the model
    // lighting (none, diffuse, specular) x textured x flat x moved-only
    static constexpr int variantCount = 3 * 2 * 2 * 2;
    struct Variant {
        ShaderProgram program;
        bool tried = false;
        GLint viewProjection = -1, camera = -1, toLight = -1;
        GLint colour = -1, strengths = -1, power = -1, opacity = -1, picture = -1;
    };

    Variant* Use(const ModelMaterial& material, bool flat, const ModelScene& scene);
    void DrawGroups(const ModelEntry& entry, const ModelScene& scene, int pass, float opacity, GLsizei count);
    void PointInstanceAttributes() const;
    void WidenToFullTransforms();
    static bool AdditiveOnly(const ModelEntry& entry);
    // Draws the gathered draws through the layer; false when it cannot serve them.
    bool FlushLayered(const ModelEntry& entry, const ModelScene& scene, float opacity);

    std::array<Variant, variantCount> variants;
    Variant* current = nullptr;
    std::array<bool, variantCount> sceneSet{};   // scene uniforms given in this flush
    GLuint instanceBuffer = 0;
    std::vector<float> instances;
    std::size_t queuedCount = 0;
    bool offsetsOnly = true;                     // every queued draw only moves the model
    int queuedModel = -1;
    float queuedOpacity = 1.0f;
    AdditiveLayer layer;
};
