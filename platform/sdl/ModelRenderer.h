// Draws models lit by one directional light, depth-tested, with their
// opacity and per-frame blend modes. Consecutive draws of one model are
// gathered (Queue) and drawn together as instanced draws when anything else
// happens (Flush): a rail of thousands of pieces costs a handful of draw
// calls. Used by SdlBackend on the thread holding the GL context.
#pragma once

#include "platform/sdl/GlHeaders.h"
#include "platform/sdl/Mat4.h"
#include "platform/sdl/ModelStore.h"
#include "platform/sdl/ShaderProgram.h"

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
};

class ModelRenderer {
public:
    bool Init();
    void Release();

    // Puts the model's GPU data in place (once); false for an empty model.
    bool Upload(ModelEntry& entry);
    // Adds one draw of the model with its current transform. A different
    // model, or the same one with another opacity, flushes what was gathered.
    void Queue(ModelStore& store, int handle, const ModelScene& scene);
    // Draws everything gathered; call before any other drawing or state change.
    void Flush(ModelStore& store, const ModelScene& scene);
    int QueuedModel() const { return queuedModel; }
    std::size_t QueuedCount() const { return instances.size() / floatsPerInstance; }

private:
    static constexpr int floatsPerInstance = 21;   // 3 x 4 transform rows, 3 x 3 normal rows
    void DrawGroups(const ModelEntry& entry, int pass, float opacity, GLsizei count);
    void SetMaterial(const ModelMaterial& material, float opacity);

    ShaderProgram program;
    GLuint instanceBuffer = 0;
    std::vector<float> instances;
    int queuedModel = -1;
    float queuedOpacity = 1.0f;

    GLint viewProjectionLocation = -1, cameraLocation = -1, toLightLocation = -1, lightingLocation = -1;
    GLint colourLocation = -1, strengthsLocation = -1, powerLocation = -1, opacityLocation = -1;
    GLint texturedLocation = -1, pictureLocation = -1;
};
