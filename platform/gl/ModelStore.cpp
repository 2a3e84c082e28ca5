/*
 * Converts a parsed MQO document into the flat vertex list, materials and draw groups that the
 * renderer uploads, and keeps the resulting entries under integer handles. FromMqo makes no GL
 * calls itself; the GL names in an entry are filled in later, and ReleaseAll deletes them.
 */
#include "platform/gl/ModelStore.h"

#include <algorithm>
#include <numeric>

namespace {

// Material returns a reference to this for an index outside the list, including the -1 FromMqo
// gives triangles without a valid material, so it has to outlive those calls.
const ModelMaterial plainWhite{};

}  // namespace

// The folder must end in a separator, as FolderOf leaves it: "models/" and "tex\a.png" give
// "models/tex/a.png". A name starting with either slash is used without the folder.
std::string TexturePath(const std::string& folder, std::string name)
{
    // Documents written on Windows separate folders with backslashes.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!name.empty() && name.front() == '/') return name;
    return folder + name;
}

// Keeps the last separator: "a/b/c.mqo" gives "a/b/". A bare file name gives an empty folder.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

ModelEntry ModelEntry::FromMqo(const MqoModel& model, const std::string& folder, PictureLoader loadPicture)
{
    ModelEntry entry;
    for (const MqoMaterial& source : model.materials) {
        ModelMaterial material;
        std::copy(std::begin(source.colour), std::end(source.colour), material.colour);
        material.diffuse = source.diffuse;
        material.ambient = source.ambient;
        material.emission = source.emission;
        material.specular = source.specular;
        material.power = source.power;
        // A texture that does not load leaves the material untextured.
        if (!source.texture.empty()) material.picture = loadPicture(TexturePath(folder, source.texture));
        entry.materials.push_back(std::move(material));
    }

    const int materialCount = static_cast<int>(model.materials.size());
    for (const MqoObject& object : model.objects) {
        ModelFrame frame;
        frame.visible = object.visible;
        const int triangles = static_cast<int>(object.vertices.size() / 3);
        // Triangles sorted by material, so each material is one draw.
        std::vector<int> order(static_cast<std::size_t>(triangles));
        std::iota(order.begin(), order.end(), 0);
        // A missing or out-of-range material becomes -1, which sorts first.
        auto materialOf = [&](int triangle) {
            const int m = triangle < static_cast<int>(object.triangleMaterials.size())
                              ? object.triangleMaterials[static_cast<std::size_t>(triangle)]
                              : -1;
            return (m >= 0 && m < materialCount) ? m : -1;
        };
        // Stable, so triangles of one material keep their order in the document. Materials 1, 0,
        // 1, -1 give the order 3, 1, 0, 2 and three groups of 3, 3 and 6 vertices.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return materialOf(a) < materialOf(b); });
        for (const int triangle : order) {
            const int material = materialOf(triangle);
            // Counted in vertices over the whole model, because all frames share one buffer.
            const GLint first = static_cast<GLint>(entry.vertices.size() / floatsPerVertex);
            if (frame.groups.empty() || frame.groups.back().material != material)
                frame.groups.push_back({material, first, 0});
            ModelGroup& group = frame.groups.back();
            // A group starts flat and loses it for good at the first triangle whose corners differ
            // in normal. Flat shading uses one corner's shade for the whole face.
            if (group.count == 0) group.flat = true;
            group.count += 3;
            const MqoVertex* corners = &object.vertices[static_cast<std::size_t>(triangle * 3)];
            for (int corner = 1; corner < 3; ++corner)
                if (corners[corner].normal.x != corners[0].normal.x || corners[corner].normal.y != corners[0].normal.y ||
                    corners[corner].normal.z != corners[0].normal.z)
                    group.flat = false;
            for (int corner = 0; corner < 3; ++corner) {
                const MqoVertex& v = corners[corner];
                entry.vertices.insert(entry.vertices.end(), {v.position.x, v.position.y, v.position.z, v.normal.x,
                                                             v.normal.y, v.normal.z, v.u, v.v});
            }
        }
        entry.frames.push_back(std::move(frame));
    }
    // The first vertex seeds the box, so the origin is not included by accident. Hidden frames
    // count too.
    for (std::size_t i = 0; i < entry.vertices.size(); i += floatsPerVertex) {
        const Vec3 p{entry.vertices[i], entry.vertices[i + 1], entry.vertices[i + 2]};
        if (i == 0) entry.lowest = entry.highest = p;
        entry.lowest = {std::min(entry.lowest.x, p.x), std::min(entry.lowest.y, p.y), std::min(entry.lowest.z, p.z)};
        entry.highest = {std::max(entry.highest.x, p.x), std::max(entry.highest.y, p.y), std::max(entry.highest.z, p.z)};
    }
    return entry;
}

const ModelMaterial& ModelEntry::Material(int index) const
{
    if (index < 0 || index >= static_cast<int>(materials.size())) return plainWhite;
    return materials[static_cast<std::size_t>(index)];
}

// The handle is handleBase plus the position in the list.
int ModelStore::Add(ModelEntry entry)
{
    entries.push_back(std::move(entry));
    return handleBase + static_cast<int>(entries.size()) - 1;
}

ModelEntry* ModelStore::Find(int handle)
{
    // Widened first, so that the subtraction cannot overflow an int.
    const long long index = static_cast<long long>(handle) - handleBase;
    if (index < 0 || index >= static_cast<long long>(entries.size())) return nullptr;
    return &entries[static_cast<std::size_t>(index)];
}

// Without a context no GL call may be made, so the names are just forgotten. Handles start again
// from handleBase afterwards, so an old one may come to mean a new model.
void ModelStore::ReleaseAll(bool haveContext)
{
    if (haveContext) {
        for (const ModelEntry& entry : entries) {
            for (const ModelMaterial& material : entry.materials)
                if (material.texture) glDeleteTextures(1, &material.texture);
            if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
            if (entry.vertexArray) glDeleteVertexArrays(1, &entry.vertexArray);
        }
    }
    entries.clear();
}
