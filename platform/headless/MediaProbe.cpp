#include "platform/headless/MediaProbe.h"

#include "platform/mqo/MqoModel.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

namespace {

using FileKey = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;

std::optional<FileKey> KeyOf(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return FileKey{path, size, time};
}

std::mutex cacheMutex;

// Looks the file up in cache, or probes it and remembers the answer.
template <typename Result, typename Probe>
std::optional<Result> Cached(std::map<FileKey, std::optional<Result>>& cache, const std::string& path, Probe probe)
{
    const std::optional<FileKey> key = KeyOf(path);
    if (!key) return std::nullopt;
    {
        std::lock_guard lock(cacheMutex);
        const auto found = cache.find(*key);
        if (found != cache.end()) return found->second;
    }
    const std::optional<Result> result = probe();
    std::lock_guard lock(cacheMutex);
    cache[*key] = result;
    return result;
}

// The mixer decodes sounds only with an audio device open; the dummy driver
// serves, and stays open for the life of the process.
bool OpenDecoder()
{
    static const bool open = [] {
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (SDL_AudioInit("dummy") != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            std::fprintf(stderr, "AUDIO: cannot open the decoder: %s\n", Mix_GetError());
            return false;
        }
        return true;
    }();
    return open;
}

}  // namespace

std::optional<PictureSize> ProbePicture(const std::string& path)
{
    static std::map<FileKey, std::optional<PictureSize>> cache;
    return Cached<PictureSize>(cache, path, [&]() -> std::optional<PictureSize> {
        SDL_Surface* surface = IMG_Load(path.c_str());
        if (!surface) return std::nullopt;
        const PictureSize size{surface->w, surface->h};
        SDL_FreeSurface(surface);
        return size;
    });
}

std::optional<int> ProbeModel(const std::string& path)
{
    static std::map<FileKey, std::optional<int>> cache;
    return Cached<int>(cache, path, [&]() -> std::optional<int> {
        const std::optional<MqoModel> model = LoadMqoFile(path);
        if (!model) return std::nullopt;
        return static_cast<int>(model->objects.size());
    });
}

std::optional<std::int64_t> ProbeSoundFrames(const std::string& path)
{
    static std::map<FileKey, std::optional<std::int64_t>> cache;
    return Cached<std::int64_t>(cache, path, [&]() -> std::optional<std::int64_t> {
        static std::mutex decoderMutex;
        std::lock_guard lock(decoderMutex);
        if (!OpenDecoder()) return std::nullopt;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return std::nullopt;
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        const std::int64_t bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        const std::int64_t samples = bytesPerSample > 0 ? chunk->alen / bytesPerSample : 0;
        Mix_FreeChunk(chunk);
        if (samples <= 0 || frequency <= 0) return std::nullopt;
        return (samples * 60 + frequency - 1) / frequency;
    });
}
