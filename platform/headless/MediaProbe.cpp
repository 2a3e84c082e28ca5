#include "platform/headless/MediaProbe.h"

#include "platform/SoundStreaming.h"
#include "platform/mqo/MqoModel.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cmath>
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

// The length of a long sound from its file alone, as the window streams it.
std::optional<SoundLength> ProbeStream(const std::string& path, int frequency)
{
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return std::nullopt;
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    if (seconds < streamedSoundSeconds) return std::nullopt;
    return SoundLength{SoundFrames(std::llround(seconds * frequency), frequency), true};
}

std::optional<SoundLength> ProbeSound(const std::string& path)
{
    static std::map<FileKey, std::optional<SoundLength>> cache;
    return Cached<SoundLength>(cache, path, [&]() -> std::optional<SoundLength> {
        static std::mutex decoderMutex;
        std::lock_guard lock(decoderMutex);
        if (!OpenDecoder()) return std::nullopt;
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        if (frequency <= 0) return std::nullopt;
        if (const std::optional<SoundLength> stream = ProbeStream(path, frequency)) return stream;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return std::nullopt;
        const std::int64_t bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        const std::int64_t samples = bytesPerSample > 0 ? chunk->alen / bytesPerSample : 0;
        Mix_FreeChunk(chunk);
        if (samples <= 0) return std::nullopt;
        return SoundLength{SoundFrames(samples, frequency), false};
    });
}
