// The largest data files the game agrees to load, checked before anything is
// allocated for them. The game's own artwork sits far below every limit (its
// largest picture is 1280 x 720, its models are under 15 KB, its longest sound
// under three minutes); the limits keep one broken or hostile file in data/
// from taking the machine's memory or time. Shared by every backend and by
// whatever loads sounds, effects and music alike.
#pragma once

#include <cstdint>

// ---- pictures (PNG and JPEG): read whole, decoded to RGBA
constexpr std::uint64_t maxPictureFileBytes = 32ull * 1024 * 1024;
constexpr int maxPictureSide = 8192;
// 4 M pixels (16 MB as RGBA): four and a half times the game's largest picture.
constexpr std::int64_t maxPicturePixels = 2048ll * 2048;

// ---- models (Metasequoia text documents), per document
constexpr std::uint64_t maxModelFileBytes = 4ull * 1024 * 1024;
constexpr std::uint64_t maxModelVertices = 100'000;
constexpr std::uint64_t maxModelFaces = 100'000;
constexpr std::uint64_t maxModelTriangles = 100'000;
constexpr std::uint64_t maxModelObjects = 1'000;
constexpr std::uint64_t maxModelMaterials = 256;

// ---- sounds (WAV and MP3), effects and music alike
constexpr std::uint64_t maxSoundFileBytes = 32ull * 1024 * 1024;
constexpr double maxSoundSeconds = 10.0 * 60.0;
