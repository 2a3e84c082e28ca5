// The Metasequoia text document reader shared by both backends, so that the
// headless backend accepts exactly the models the window draws. Pure parsing:
// no SDL, no OpenGL, no game code. Safe on any input: a malformed document
// gives no model, never a crash and never a read outside the text.
#pragma once

#include "platform/platform.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MqoMaterial {
    std::string name;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // r g b a, 0..1
    float diffuse = 0.8f;
    float ambient = 0.6f;
    float emission = 0.0f;
    float specular = 0.0f;
    float power = 5.0f;
    std::string texture;                          // path relative to the model's folder; empty: none
};

struct MqoVertex {
    Vec3 position;                                // game coordinates: left-handed, z into the screen
    Vec3 normal;                                  // unit length, pointing out of the face's front
    float u = 0.0f;
    float v = 0.0f;
};

// One Object chunk: what the game calls a frame of the model.
struct MqoObject {
    std::string name;
    bool visible = true;
    // Triangles, three vertices each: vertices[3k .. 3k+2] is triangle k, listed
    // clockwise as the game camera sees its front (the modeller's order, z negated).
    std::vector<MqoVertex> vertices;
    std::vector<int> triangleMaterials;           // per triangle; -1: plain white
};

struct MqoModel {
    std::vector<MqoMaterial> materials;
    std::vector<MqoObject> objects;
};

// Parses a whole document; nothing when it is not a well-formed model.
std::optional<MqoModel> ParseMqo(std::string_view text);

// Reads and parses a file; nothing when it cannot be read or does not parse.
// Only a regular file within the model limits (platform/AssetLimits.h) is
// read. Texture names stay relative; the caller joins them to the model's folder.
std::optional<MqoModel> LoadMqoFile(const std::string& path);
// The same, with the reason of a failure in failure.
std::optional<MqoModel> LoadMqoFile(const std::string& path, std::string& failure);
