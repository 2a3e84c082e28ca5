// One Object chunk as the document writes it (positions and polygons by
// index), before it becomes the triangles the renderers draw. The reader fills
// it; ToObject checks every index, splits quads and works out the normals.
#pragma once

#include "platform/mqo/MqoModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MqoPolygon {
    int count = 0;                          // 2 (a line, not drawn), 3 or 4
    std::uint32_t indices[4] = {};
    std::int64_t material = -1;             // as written; out of range means plain white
    bool hasUv = false;
    float uv[8] = {};                       // u v per corner
};

struct MqoMesh {
    std::string name;
    bool visible = true;
    bool smooth = true;                     // the modeller's default shading
    float facetDegrees = 59.5f;             // the modeller's default smoothing angle
    std::vector<Vec3> positions;            // game coordinates: z already negated
    std::vector<MqoPolygon> polygons;

    // The triangles of this object; nothing when a polygon names a vertex
    // outside the vertex list.
    std::optional<MqoObject> ToObject(std::size_t materialCount) const;
};
