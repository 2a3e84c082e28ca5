/*
 * Measures pictures, models and sounds by loading them and keeping only the size, count or length.
 * Each probe hands its work as a lambda to Cached, which looks for an earlier answer under the
 * file's path, size and time. Failures are remembered like successes. One mutex guards the result
 * maps, while a second, inside ProbeSound, lets one sound at a time use the mixer.
 */
#include "platform/headless/MediaProbe.h"

#include "platform/PictureHeader.h"
#include "platform/SoundHeader.h"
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

// Uses the error_code overloads, so a file that vanishes between the checks gives no key instead
// of an exception.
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

// Looks the file up in cache, or probes it and remembers the answer. What is
// not a regular file is probed each time (and refused at once).
template <typename Result, typename Probe>
Probed<Result> Cached(std::map<FileKey, Probed<Result>>& cache, const std::string& path, Probe probe)
{
    std::error_code error;
    const std::optional<FileKey> key =
        std::filesystem::is_regular_file(path, error) ? KeyOf(path) : std::nullopt;
    if (!key) return probe();
    {
        // The lock ends with this block, so a slow decode does not hold up other lookups. Two
        // threads may therefore probe the same new file at once; the later one simply stores its
        // answer over the first.
        std::lock_guard lock(cacheMutex);
        const auto found = cache.find(*key);
        if (found != cache.end()) return found->second;
    }
    const Probed<Result> result = probe();
    std::lock_guard lock(cacheMutex);
    // The key was taken before the probe ran, so a later call that sees a different size or time
    // probes again.
    cache[*key] = result;
    return result;
}

template <typename Result>
Probed<Result> Failed(std::string failure)
{
    return {std::nullopt, std::move(failure)};
}

// The mixer decodes sounds only with an audio device open; the dummy driver
// serves, and stays open for the life of the process.
bool OpenDecoder()
{
    // The static initialiser runs once even when threads race for it, and its answer is final: a
    // failed opening is not tried again.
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

Probed<PictureSize> ProbePicture(const std::string& path)
{
    static std::map<FileKey, Probed<PictureSize>> cache;
    return Cached<PictureSize>(cache, path, [&]() -> Probed<PictureSize> {
        const AssetFile file = ReadPictureFile(path);
        if (!file.Read()) return Failed<PictureSize>(file.failure);
        // The final 1 makes IMG_Load_RW close the stream, also on failure. The stream only points
        // into file.bytes, so file has to outlive the call.
        SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size())), 1);
        if (!surface) return Failed<PictureSize>(std::string("does not decode: ") + IMG_GetError());
        const PictureSize size{surface->w, surface->h};
        SDL_FreeSurface(surface);
        return {size, {}};
    });
}

Probed<int> ProbeModel(const std::string& path)
{
    static std::map<FileKey, Probed<int>> cache;
    return Cached<int>(cache, path, [&]() -> Probed<int> {
        std::string failure;
        const std::optional<MqoModel> model = LoadMqoFile(path, failure);
        if (!model) return Failed<int>(failure);
        // A model that parses but has no objects is a success with the value 0.
        return {static_cast<int>(model->objects.size()), {}};
    });
}

// The length of a long sound from its file alone, as the window streams it.
std::optional<SoundLength> ProbeStream(const std::string& path, int frequency)
{
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return std::nullopt;
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    // Nothing here is not a failure: ProbeSound goes on to decode the sound in full.
    if (seconds < streamedSoundSeconds) return std::nullopt;
    // At 44100 Hz, 12.5 seconds are 551250 samples, which make 750 frames.
    return SoundLength{SoundFrames(std::llround(seconds * frequency), frequency), true};
}

Probed<SoundLength> ProbeSound(const std::string& path)
{
    static std::map<FileKey, Probed<SoundLength>> cache;
    return Cached<SoundLength>(cache, path, [&]() -> Probed<SoundLength> {
        // Checked before the mixer opens or decodes anything.
        const AssetFile file = ReadSoundFile(path);
        if (!file.Read()) return Failed<SoundLength>(file.failure);
        static std::mutex decoderMutex;
        // Held until the lambda returns, so opening, querying and decoding are one step to other
        // threads. The file is read before it, outside the lock.
        std::lock_guard lock(decoderMutex);
        if (!OpenDecoder()) return Failed<SoundLength>("no sound decoder");
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // The device may have opened with other settings than those asked for, so the sums below
        // use what it reports.
        Mix_QuerySpec(&frequency, &format, &channels);
        if (frequency <= 0) return Failed<SoundLength>("no sound decoder");
        if (const std::optional<SoundLength> stream = ProbeStream(path, frequency)) return {stream, {}};
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size())), 1);
        if (!chunk) return Failed<SoundLength>(std::string("does not decode: ") + Mix_GetError());
        // The loaded chunk is already converted to the device's format, so its byte length is
        // divided by that format's sample size. With 16-bit stereo a sample takes 4 bytes: 176400
        // bytes are 44100 samples, one second at 44100 Hz.
        const std::int64_t bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        const std::int64_t samples = bytesPerSample > 0 ? chunk->alen / bytesPerSample : 0;
        Mix_FreeChunk(chunk);
        if (samples <= 0) return Failed<SoundLength>("holds no sound");
        return {SoundLength{SoundFrames(samples, frequency), false}, {}};
    });
}
