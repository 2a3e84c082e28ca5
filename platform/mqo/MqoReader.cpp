// The grammar of a Metasequoia text document: header, Material and Object
// chunks, Eof. Everything else is stepped over, nested chunks included. The
// first fault ends the parse with no model.
#include "platform/mqo/MqoMesh.h"
#include "platform/mqo/MqoModel.h"
#include "platform/mqo/MqoTextReader.h"
#include "platform/AssetFile.h"
#include "platform/AssetLimits.h"

#include <utility>

namespace {

// The shortest lines a chunk can hold ("0 0 0\n", "2 V(0 0)\n", "\"\"\n"):
// a count that asks for more lines than the rest of the text can hold is
// refused before anything is reserved for it.
constexpr std::size_t minVertexLine = 6;
constexpr std::size_t minFaceLine = 9;
constexpr std::size_t minMaterialLine = 3;

// The counts of the whole document are held to the model limits as they are
// read, so that no list is reserved beyond them.
struct Document {
    bool hasMaterials = false;
    std::vector<MqoMaterial> materials;
    std::vector<MqoMesh> meshes;
    std::uint64_t vertices = 0;
    std::uint64_t faces = 0;
    std::uint64_t triangles = 0;
};

// Adds count to total, unless that passes the limit.
bool WithinLimit(std::uint64_t& total, std::uint64_t count, std::uint64_t limit)
{
    if (count > limit - total) {
        return false;
    }
    total += count;
    return true;
}

bool ReadHeader(MqoTextReader& reader)
{
    if (!reader.NextRawLine() || reader.Line() != "Metasequoia Document") {
        return false;
    }
    return reader.NextRawLine() && reader.Line().substr(0, 16) == "Format Text Ver ";
}

// The rest of a chunk header after its keyword: "N {".
bool ReadChunkCount(MqoTextReader& reader, std::size_t& count, std::size_t minLine)
{
    return reader.ReadCount(count) && reader.Consume('{') && reader.AtLineEnd() &&
           count <= reader.RemainingBytes() / minLine;
}

// After `N` entries, the chunk must close on the next line.
bool ReadChunkEnd(MqoTextReader& reader)
{
    return reader.NextLine() && reader.ClosesChunk();
}

bool ReadFloats(MqoTextReader& reader, float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!reader.ReadFloat(values[i])) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- materials

// One `key(values)` item of a material line; unknown keys are stepped over.
bool ReadMaterialItem(MqoTextReader& reader, std::string_view key, MqoMaterial& material)
{
    bool read = true;
    if (key == "col") {
        read = ReadFloats(reader, material.colour, 4);
    } else if (key == "dif") {
        read = reader.ReadFloat(material.diffuse);
    } else if (key == "amb") {
        read = reader.ReadFloat(material.ambient);
    } else if (key == "emi") {
        read = reader.ReadFloat(material.emission);
    } else if (key == "spc") {
        read = reader.ReadFloat(material.specular);
    } else if (key == "power") {
        read = reader.ReadFloat(material.power);
    } else if (key == "tex") {
        read = reader.ReadQuoted(material.texture);
    } else {
        return reader.SkipParenthesised();
    }
    return read && reader.Consume(')');
}

bool ReadMaterialLine(MqoTextReader& reader, MqoMaterial& material)
{
    if (!reader.ReadQuoted(material.name)) {
        return false;
    }
    std::string_view key;
    while (!reader.AtLineEnd()) {
        if (!reader.ReadWord(key) || !reader.Consume('(') || !ReadMaterialItem(reader, key, material)) {
            return false;
        }
    }
    return true;
}

bool ReadMaterials(MqoTextReader& reader, Document& document)
{
    std::size_t count = 0;
    if (document.hasMaterials || !ReadChunkCount(reader, count, minMaterialLine) || count > maxModelMaterials) {
        return false;
    }
    document.hasMaterials = true;
    document.materials.resize(count);
    for (MqoMaterial& material : document.materials) {
        if (!reader.NextLine() || reader.ClosesChunk() || !ReadMaterialLine(reader, material)) {
            return false;
        }
    }
    return ReadChunkEnd(reader);
}

// ---------------------------------------------------------------- objects

bool ReadVertices(MqoTextReader& reader, Document& document, MqoMesh& mesh)
{
    std::size_t count = 0;
    if (!ReadChunkCount(reader, count, minVertexLine) || !WithinLimit(document.vertices, count, maxModelVertices)) {
        return false;
    }
    mesh.positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 p;
        if (!reader.NextLine() || !reader.ReadFloat(p.x) || !reader.ReadFloat(p.y) ||
            !reader.ReadFloat(p.z) || !reader.AtLineEnd()) {
            return false;
        }
        p.z = -p.z;  // the modeller's z points at the viewer; the game's into the screen
        mesh.positions.push_back(p);
    }
    return ReadChunkEnd(reader);
}

// One `key(values)` item of a face line; unknown keys (COL, CRS, ...) are stepped over.
bool ReadFaceItem(MqoTextReader& reader, std::string_view key, MqoPolygon& polygon, bool& hasIndices)
{
    if (key == "V" && !hasIndices) {
        hasIndices = true;
        for (int i = 0; i < polygon.count; ++i) {
            std::int64_t index = 0;
            if (!reader.ReadInt(index) || index < 0 || index > INT32_MAX) {
                return false;
            }
            polygon.indices[i] = static_cast<std::uint32_t>(index);
        }
    } else if (key == "M") {
        if (!reader.ReadInt(polygon.material)) {
            return false;
        }
    } else if (key == "UV" && !polygon.hasUv) {
        polygon.hasUv = true;
        if (!ReadFloats(reader, polygon.uv, 2 * polygon.count)) {
            return false;
        }
    } else if (key == "V" || key == "UV") {
        return false;  // written twice
    } else {
        return reader.SkipParenthesised();
    }
    return reader.Consume(')');
}

bool ReadFaceLine(MqoTextReader& reader, MqoPolygon& polygon)
{
    std::int64_t count = 0;
    if (!reader.ReadInt(count) || count < 2 || count > 4) {
        return false;
    }
    polygon.count = static_cast<int>(count);
    bool hasIndices = false;
    std::string_view key;
    while (!reader.AtLineEnd()) {
        if (!reader.ReadWord(key) || !reader.Consume('(') ||
            !ReadFaceItem(reader, key, polygon, hasIndices)) {
            return false;
        }
    }
    return hasIndices;
}

bool ReadFaces(MqoTextReader& reader, Document& document, MqoMesh& mesh)
{
    std::size_t count = 0;
    if (!ReadChunkCount(reader, count, minFaceLine) || !WithinLimit(document.faces, count, maxModelFaces)) {
        return false;
    }
    mesh.polygons.resize(count);
    for (MqoPolygon& polygon : mesh.polygons) {
        if (!reader.NextLine() || !ReadFaceLine(reader, polygon) ||
            !WithinLimit(document.triangles, polygon.count >= 3 ? polygon.count - 2 : 0, maxModelTriangles)) {
            return false;
        }
    }
    return ReadChunkEnd(reader);
}

// An Object chunk being read; each list may be written once.
struct ObjectState {
    MqoMesh mesh;
    bool hasVertices = false;
    bool hasFaces = false;
};

// One line inside an Object chunk, other than its closing brace.
bool ReadObjectLine(MqoTextReader& reader, Document& document, ObjectState& state)
{
    MqoMesh& mesh = state.mesh;
    std::string_view key;
    std::int64_t flag = 0;
    if (!reader.ReadWord(key)) {
        return !reader.OpensChunk() || reader.SkipChunk();
    }
    if (key == "visible") {
        const bool read = reader.ReadInt(flag) && reader.AtLineEnd();
        mesh.visible = flag != 0;
        return read;
    }
    if (key == "shading") {
        const bool read = reader.ReadInt(flag) && reader.AtLineEnd();
        mesh.smooth = flag != 0;
        return read;
    }
    if (key == "facet") {
        return reader.ReadFloat(mesh.facetDegrees) && reader.AtLineEnd();
    }
    if (key == "vertex") {
        return !std::exchange(state.hasVertices, true) && ReadVertices(reader, document, mesh);
    }
    if (key == "face") {
        return !std::exchange(state.hasFaces, true) && ReadFaces(reader, document, mesh);
    }
    // depth, folding, mirror, color, vertexattr { ... }, BVertex { ... }, ...
    return !reader.OpensChunk() || reader.SkipChunk();
}

bool ReadObject(MqoTextReader& reader, Document& document)
{
    ObjectState state;
    if (document.meshes.size() >= maxModelObjects) {
        return false;
    }
    if (!reader.ReadQuoted(state.mesh.name) || !reader.Consume('{') || !reader.AtLineEnd()) {
        return false;
    }
    while (reader.NextLine()) {
        if (reader.ClosesChunk()) {
            document.meshes.push_back(std::move(state.mesh));
            return true;
        }
        if (!ReadObjectLine(reader, document, state)) {
            return false;
        }
    }
    return false;
}

// ---------------------------------------------------------------- document

// Reads chunks up to Eof; false on any fault, including a text that ends first.
bool ReadChunks(MqoTextReader& reader, Document& document)
{
    while (reader.NextLine()) {
        if (reader.Line() == "Eof") {
            return true;
        }
        if (reader.ClosesChunk()) {
            return false;  // a brace that closes nothing
        }
        std::string_view key;
        reader.ReadWord(key);
        bool read = true;
        if (key == "Material") {
            read = ReadMaterials(reader, document);
        } else if (key == "Object") {
            read = ReadObject(reader, document);
        } else if (reader.OpensChunk()) {
            read = reader.SkipChunk();  // Scene, BackImage, Blob, Thumbnail, ...
        }
        if (!read) {
            return false;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- public

std::optional<MqoModel> ParseMqo(std::string_view text)
{
    MqoTextReader reader(text);
    Document document;
    if (!ReadHeader(reader) || !ReadChunks(reader, document)) {
        return std::nullopt;
    }
    MqoModel model;
    model.materials = std::move(document.materials);
    model.objects.reserve(document.meshes.size());
    for (const MqoMesh& mesh : document.meshes) {
        std::optional<MqoObject> object = mesh.ToObject(model.materials.size());
        if (!object) {
            return std::nullopt;
        }
        model.objects.push_back(std::move(*object));
    }
    return model;
}

std::optional<MqoModel> LoadMqoFile(const std::string& path)
{
    std::string failure;
    return LoadMqoFile(path, failure);
}

std::optional<MqoModel> LoadMqoFile(const std::string& path, std::string& failure)
{
    const AssetFile file = ReadAssetFile(path, maxModelFileBytes);
    if (!file.Read()) {
        failure = file.failure;
        return std::nullopt;
    }
    std::optional<MqoModel> model = ParseMqo(file.bytes);
    if (!model) {
        failure = "not a Metasequoia document the game reads, or more than its limits (" +
                  std::to_string(maxModelVertices) + " vertices, " + std::to_string(maxModelTriangles) +
                  " triangles, " + std::to_string(maxModelObjects) + " objects, " +
                  std::to_string(maxModelMaterials) + " materials)";
    }
    return model;
}
