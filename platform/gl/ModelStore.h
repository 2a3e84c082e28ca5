// The model handles: each Metasequoia model's triangles, sorted by frame and
// material, ready for one upload to a GPU buffer, with its materials (and
// their decoded textures), its transform, opacity and per-frame blend modes.
// Building a model needs no GL context, so loads may run while another thread
// draws; ModelRenderer uploads it on the thread holding the context.
// Owned by GlRenderer, whose backend serialises every call.
#pragma once

#include "platform/mqo/MqoModel.h"
#include "platform/platform.h"
#include "platform/gl/GlHeaders.h"
#include "platform/gl/Picture.h"

#include <optional>
#include <string>
#include <vector>

struct ModelMaterial {
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float diffuse = 0.8f;
    float ambient = 0.6f;
    float emission = 0.0f;
    float specular = 0.0f;
    float power = 5.0f;
    GLuint texture = 0;
    std::optional<Picture> picture;    // decoded texture still to upload
};

// Triangles of one frame that share a material: one draw call.
struct ModelGroup {
    int material = -1;                 // -1: the plain white material
    GLint first = 0;                   // first vertex
    GLsizei count = 0;                 // vertices
    bool flat = false;                 // each triangle has one normal: one shade per face
};

struct ModelFrame {
    bool visible = true;
    ModelBlend blend = ModelBlend::None;
    std::vector<ModelGroup> groups;
};

struct ModelEntry {
    std::vector<ModelMaterial> materials;
    std::vector<ModelFrame> frames;
    std::vector<float> vertices;       // position, normal, uv per vertex; emptied once uploaded
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    bool uploaded = false;
    Vec3 lowest{};                     // the corners of the box around every vertex
    Vec3 highest{};

    Vec3 position{};
    Vec3 rotation{};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;

    static constexpr int floatsPerVertex = 8;
    // Gathers a parsed document's triangles and decodes its textures (with
    // the backend's loader), which are named relative to the model's folder.
    static ModelEntry FromMqo(const MqoModel& model, const std::string& folder, PictureLoader loadPicture);
    const ModelMaterial& Material(int index) const;
};

class ModelStore {
public:
    static constexpr int handleBase = 0x20000;

    int Add(ModelEntry entry);
    ModelEntry* Find(int handle);
    std::vector<ModelEntry>& Entries() { return entries; }
    // Deletes the GPU objects (with the context) and forgets every handle.
    void ReleaseAll(bool haveContext);

private:
    std::vector<ModelEntry> entries;
};

// The folder part of a path ("data/" for "data/Rail.mqo"; "" without one).
std::string FolderOf(const std::string& path);
// Where a material's texture lies: its name (backslashes or slashes) joined to the model's folder.
std::string TexturePath(const std::string& folder, std::string name);
