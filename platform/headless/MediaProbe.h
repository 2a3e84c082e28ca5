// Reads media files the way the window would, without showing or playing
// them: whether a picture decodes and its size, whether a model parses and
// its frame count, whether a sound decodes, its length and whether it is
// streamed (a long sound is measured from its file, not decoded). Results are cached
// per file (path, size, modification time), so repeated loads stay cheap.
// Safe to call from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PictureSize {
    int width = 0;
    int height = 0;
};

std::optional<PictureSize> ProbePicture(const std::string& path);
std::optional<int> ProbeModel(const std::string& path);              // frame (object) count
struct SoundLength {
    std::int64_t frames = 0;   // at 60 frames a second, rounded up
    bool streamed = false;     // long enough to be streamed (platform/SoundStreaming.h)
};

std::optional<SoundLength> ProbeSound(const std::string& path);
