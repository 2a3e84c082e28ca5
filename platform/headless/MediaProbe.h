// Reads media files the way the window would, without showing or playing
// them: whether a picture decodes and its size, whether a model parses and
// its frame count, whether a sound decodes, its length and whether it is
// streamed (a long sound is measured from its file, not decoded). Results are cached
// per file (path, size, modification time), so repeated loads stay cheap.
// A file is read only when it is a regular file within the limits of
// platform/AssetLimits.h; every failure carries its reason.
// Safe to call from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PictureSize {
    int width = 0;
    int height = 0;
};

// What a probe found: the value, or nothing and the reason.
template <typename Value>
struct Probed {
    std::optional<Value> value;
    std::string failure;
};

Probed<PictureSize> ProbePicture(const std::string& path);
Probed<int> ProbeModel(const std::string& path);                 // frame (object) count
struct SoundLength {
    std::int64_t frames = 0;   // at 60 frames a second, rounded up
    bool streamed = false;     // long enough to be streamed (platform/SoundStreaming.h)
};

Probed<SoundLength> ProbeSound(const std::string& path);
