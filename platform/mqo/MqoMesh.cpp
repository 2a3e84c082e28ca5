#include "platform/mqo/MqoMesh.h"

#include <cmath>

namespace {

// Above this many faces around one vertex the face-by-face comparison would
// grow with the square of the count; such a vertex (never seen in a real
// model) compares each face with the mean of all its faces instead, which
// keeps the work linear in the size of the document.
constexpr std::size_t maxPairwiseValence = 64;

// Used for a face of no area: any unit vector will do, it covers no pixels.
constexpr Vec3 degenerateNormal{0.0f, 0.0f, -1.0f};

constexpr double pi = 3.14159265358979323846;

struct Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;
};

Vec3d Add(Vec3d a, Vec3d b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

double Dot(Vec3d a, Vec3d b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The unit vector along v; nothing when v has no usable length.
std::optional<Vec3d> Normalised(Vec3d v)
{
    const double length = std::sqrt(Dot(v, v));
    if (!(length > 1e-30) || !std::isfinite(length)) {
        return std::nullopt;
    }
    return Vec3d{v.x / length, v.y / length, v.z / length};
}

Vec3 ToVec3(Vec3d v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Newell's sum over the corners in the order written. In game coordinates
// (z negated) it points out of the face's front: the modeller lists a front
// clockwise, the mirror turns that into the sense the cross product needs.
// In double, so that even the largest floats cannot overflow.
std::optional<Vec3d> FaceNormal(const MqoPolygon& polygon, const std::vector<Vec3>& positions)
{
    Vec3d sum;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec3& a = positions[polygon.indices[i]];
        const Vec3& b = positions[polygon.indices[(i + 1) % polygon.count]];
        sum.x += (double(a.y) - b.y) * (double(a.z) + b.z);
        sum.y += (double(a.z) - b.z) * (double(a.x) + b.x);
        sum.z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return Normalised(sum);
}

// The faces around each vertex, as one flat list with an offset per vertex.
struct VertexFaces {
    std::vector<std::size_t> offsets;       // vertex v: faces[offsets[v] .. offsets[v + 1])
    std::vector<std::size_t> faces;
};

VertexFaces CollectVertexFaces(const std::vector<MqoPolygon>& polygons, std::size_t vertexCount)
{
    VertexFaces result;
    result.offsets.assign(vertexCount + 1, 0);
    for (const MqoPolygon& polygon : polygons) {
        for (int i = 0; i < polygon.count && polygon.count >= 3; ++i) {
            ++result.offsets[polygon.indices[i] + 1];
        }
    }
    for (std::size_t v = 0; v < vertexCount; ++v) {
        result.offsets[v + 1] += result.offsets[v];
    }
    result.faces.resize(result.offsets[vertexCount]);
    std::vector<std::size_t> filled(result.offsets.begin(), result.offsets.end() - 1);
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        for (int i = 0; i < polygons[p].count && polygons[p].count >= 3; ++i) {
            result.faces[filled[polygons[p].indices[i]]++] = p;
        }
    }
    return result;
}

// Works out the normal at every corner of every face.
class NormalBuilder {
public:
    explicit NormalBuilder(const MqoMesh& mesh) : mesh_(mesh)
    {
        cosFacet_ = std::cos(double(mesh.facetDegrees) * pi / 180.0);
        faceNormals_.reserve(mesh.polygons.size());
        for (const MqoPolygon& polygon : mesh.polygons) {
            faceNormals_.push_back(polygon.count >= 3 ? FaceNormal(polygon, mesh.positions)
                                                      : std::nullopt);
        }
        if (mesh.smooth) {
            around_ = CollectVertexFaces(mesh.polygons, mesh.positions.size());
            CollectBusyVertexMeans();
        }
    }

    Vec3 CornerNormal(std::size_t polygon, int corner) const
    {
        const std::optional<Vec3d>& own = faceNormals_[polygon];
        if (!own) {
            return degenerateNormal;
        }
        if (!mesh_.smooth) {
            return ToVec3(*own);
        }
        const std::uint32_t vertex = mesh_.polygons[polygon].indices[corner];
        const std::size_t first = around_.offsets[vertex];
        const std::size_t last = around_.offsets[vertex + 1];
        const Vec3d sum = last - first > maxPairwiseValence ? MeanIfClose(*own, vertex)
                                                            : SumOfClose(polygon, *own, first, last);
        return ToVec3(Normalised(sum).value_or(*own));
    }

private:
    // The face's own normal plus those of the faces around the vertex that
    // meet it at an angle below the smoothing angle.
    Vec3d SumOfClose(std::size_t polygon, Vec3d own, std::size_t first, std::size_t last) const
    {
        Vec3d sum = own;
        for (std::size_t i = first; i < last; ++i) {
            const std::size_t other = around_.faces[i];
            // A face that names the vertex twice is listed twice: count it once.
            if (other == polygon || (i > first && around_.faces[i - 1] == other)) {
                continue;
            }
            const std::optional<Vec3d>& normal = faceNormals_[other];
            if (normal && Dot(own, *normal) > cosFacet_) {
                sum = Add(sum, *normal);
            }
        }
        return sum;
    }

    // The mean normal of the faces around each vertex with too many faces
    // to compare them pair by pair, worked out once per vertex.
    void CollectBusyVertexMeans()
    {
        busyMeans_.assign(mesh_.positions.size(), std::nullopt);
        for (std::size_t v = 0; v < mesh_.positions.size(); ++v) {
            if (around_.offsets[v + 1] - around_.offsets[v] <= maxPairwiseValence) {
                continue;
            }
            Vec3d sum;
            for (std::size_t i = around_.offsets[v]; i < around_.offsets[v + 1]; ++i) {
                if (const std::optional<Vec3d>& normal = faceNormals_[around_.faces[i]]) {
                    sum = Add(sum, *normal);
                }
            }
            busyMeans_[v] = Normalised(sum);
        }
    }

    Vec3d MeanIfClose(Vec3d own, std::uint32_t vertex) const
    {
        const std::optional<Vec3d>& mean = busyMeans_[vertex];
        return mean && Dot(own, *mean) > cosFacet_ ? *mean : own;
    }

    const MqoMesh& mesh_;
    double cosFacet_ = 0.0;
    std::vector<std::optional<Vec3d>> faceNormals_;
    VertexFaces around_;
    std::vector<std::optional<Vec3d>> busyMeans_;
};

MqoVertex Corner(const MqoMesh& mesh, const NormalBuilder& normals, std::size_t polygon, int corner)
{
    const MqoPolygon& face = mesh.polygons[polygon];
    MqoVertex vertex;
    vertex.position = mesh.positions[face.indices[corner]];
    vertex.normal = normals.CornerNormal(polygon, corner);
    if (face.hasUv) {
        vertex.u = face.uv[2 * corner];
        vertex.v = face.uv[2 * corner + 1];
    }
    return vertex;
}

}  // namespace

std::optional<MqoObject> MqoMesh::ToObject(std::size_t materialCount) const
{
    // 1. Every index must name a vertex of this object.
    std::size_t triangleCount = 0;
    for (const MqoPolygon& polygon : polygons) {
        for (int i = 0; i < polygon.count; ++i) {
            if (polygon.indices[i] >= positions.size()) {
                return std::nullopt;
            }
        }
        triangleCount += polygon.count >= 3 ? std::size_t(polygon.count - 2) : 0;
    }

    // 2. Face normals, and the faces around each vertex for smooth shading.
    const NormalBuilder normals(*this);

    // 3. Triangles in the modeller's order; a quad a b c d becomes a b c and a c d.
    MqoObject object;
    object.name = name;
    object.visible = visible;
    object.vertices.reserve(triangleCount * 3);
    object.triangleMaterials.reserve(triangleCount);
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        const MqoPolygon& polygon = polygons[p];
        const bool known = polygon.material >= 0 && std::uint64_t(polygon.material) < materialCount;
        for (int t = 0; t + 2 < polygon.count; ++t) {
            object.vertices.push_back(Corner(*this, normals, p, 0));
            object.vertices.push_back(Corner(*this, normals, p, t + 1));
            object.vertices.push_back(Corner(*this, normals, p, t + 2));
            object.triangleMaterials.push_back(known ? static_cast<int>(polygon.material) : -1);
        }
    }
    return object;
}
