/*
 * Keeps a list of loaded sounds and plays them through SDL_mixer, effects on channels of their own
 * and music on the single music player. Load checks and decodes a file, Add stores it and returns
 * a handle, and the playing calls turn that handle back into an index with Find. Open must come
 * before Load. Close empties the list, so handles from before it must not be used afterwards:
 * numbering starts again from handleBase.
 */
#include "platform/sdl/SoundMixer.h"

#include "platform/LoadReport.h"
#include "platform/SoundHeader.h"
#include "platform/SoundLevel.h"
#include "platform/SoundStreaming.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int sampleRate = 44100;
constexpr int sampleFrames = 1024;
constexpr int maximumPlayBuffers = 16;

bool OpenDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, sampleFrames) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

SoundMixer::~SoundMixer()
{
    Close();
}

void SoundMixer::Open()
{
    std::lock_guard lock(mutex);
    if (open) return;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    open = OpenDevice();
    if (!open) {
        // No device: the game runs on silently with the same timing.
        SDL_Log("AUDIO: could not open a device (%s), using the dummy driver", SDL_GetError());
        // Set before the second attempt, because SDL reads the variable when its audio subsystem
        // starts. OpenDevice has shut the subsystem down again after failing.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        dummy = true;
        open = OpenDevice();
        if (!open) SDL_Log("AUDIO: the dummy driver does not start either (%s), no sound", SDL_GetError());
    } else {
        const char* driver = SDL_GetCurrentAudioDriver();
        dummy = driver && SDL_strcmp(driver, "dummy") == 0;
    }
    channelCount = 0;
    // Drops the channels SDL_mixer makes by itself, so the numbers Add hands out start at 0 and
    // match channelCount.
    if (open) Mix_AllocateChannels(0);
}

void SoundMixer::Close()
{
    std::lock_guard lock(mutex);
    if (open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Sounds are freed while the mixer is still open, after playback was halted above.
    for (Sound& sound : sounds) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
        if (sound.music) Mix_FreeMusic(sound.music);
    }
    sounds.clear();
    streaming = noSound;
    if (open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    open = false;
    channelCount = 0;
}

bool SoundMixer::IsOpen() const
{
    return open;
}

bool SoundMixer::UsingDummyDriver() const
{
    return dummy;
}

int SoundMixer::MixerVolume(int volume)
{
    // SDL_mixer's full volume is the shared curve's full level.
    static_assert(MIX_MAX_VOLUME == mixerLevelFull);
    return MixerLevel(volume);
}

SoundMixer::Sound* SoundMixer::Find(int handle)
{
    // Widened before the subtraction, so a very negative handle cannot overflow int. Handle
    // 0x30002 gives index 2, the third sound; one below the base or past the end gives null.
    const long long index = static_cast<long long>(handle) - handleBase;
    if (index < 0 || index >= static_cast<long long>(sounds.size())) return nullptr;
    return &sounds[static_cast<std::size_t>(index)];
}

bool SoundMixer::Streaming(std::size_t index) const
{
    return streaming == index;
}

void SoundMixer::ApplyVolume(const Sound& sound, std::size_t index)
{
    if (sound.music) {
        // The music player's volume belongs to the stream it plays now.
        if (Streaming(index)) Mix_VolumeMusic(PlayerMixerLevel(sound.volume, player, SoundKind::Music));
        return;
    }
    const int level = PlayerMixerLevel(sound.volume, player, SoundKind::Effect);
    for (const int channel : sound.channels) Mix_Volume(channel, level);
}

int SoundMixer::Load(const std::string& path, int playBuffers)
{
    {
        // Held only for this check, so other calls are not kept waiting during the slow decoding
        // below.
        std::lock_guard lock(mutex);
        if (!open) return -1;
    }
    // Checked before the mixer opens or decodes anything: a regular file, a
    // WAV or MP3 whose header agrees with the file, not too long.
    const AssetFile file = ReadSoundFile(path);
    if (!file.Read()) {
        ReportLoadFailure(path, file.failure);
        return -1;
    }
    // Music is only opened here; it is read from the file as it plays.
    Sound sound;
    sound.music = Mix_LoadMUS(path.c_str());
    // A short sound is closed again as music and decoded below instead. A duration the library
    // cannot tell is -1, which goes the same way.
    if (sound.music && Mix_MusicDuration(sound.music) < streamedSoundSeconds) {
        Mix_FreeMusic(sound.music);
        sound.music = nullptr;
    }
    // Effects are decoded whole, from the bytes already read; other threads go on meanwhile.
    if (!sound.music) sound.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size())), 1);
    if (!sound.music && !sound.chunk) {
        ReportLoadFailure(path, std::string("does not decode: ") + Mix_GetError());
        return -1;
    }

    std::lock_guard lock(mutex);
    // Close may have run while the lock was free. The list is then already emptied, so the new
    // sound is freed here instead of being added.
    if (!open) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
        if (sound.music) Mix_FreeMusic(sound.music);
        return -1;
    }
    return Add(sound, playBuffers);
}

int SoundMixer::Add(Sound sound, int playBuffers)
{
    if (sound.chunk) {
        // With 3 channels given out so far, a request for 2 buffers gets channels 3 and 4 and
        // leaves channelCount at 5. Zero or less still gets one buffer, so Play has a channel to
        // take; more than 16 gets 16.
        const int buffers = std::clamp(playBuffers, 1, maximumPlayBuffers);
        for (int i = 0; i < buffers; ++i) sound.channels.push_back(channelCount + i);
        channelCount += buffers;
        Mix_AllocateChannels(channelCount);
        for (const int channel : sound.channels) Mix_Volume(channel, MIX_MAX_VOLUME);
    }
    sounds.push_back(sound);
    return handleBase + static_cast<int>(sounds.size()) - 1;
}

void SoundMixer::Play(int handle, PlayMode mode)
{
    std::lock_guard lock(mutex);
    Sound* sound = Find(handle);
    if (!sound) return;
    if (sound->music) {
        // One stream at a time: this one replaces whatever music played, from its start.
        streaming = static_cast<std::size_t>(handle - handleBase);
        Mix_HaltMusic();
        Mix_VolumeMusic(PlayerMixerLevel(sound->volume, player, SoundKind::Music));
        Mix_PlayMusic(sound->music, mode == PlayMode::Loop ? -1 : 0);
        return;
    }
    // Each play takes the next buffer in turn, restarting whatever it still played.
    const int channel = sound->channels[static_cast<std::size_t>(sound->nextChannel)];
    sound->nextChannel = (sound->nextChannel + 1) % static_cast<int>(sound->channels.size());
    Mix_HaltChannel(channel);
    Mix_Volume(channel, PlayerMixerLevel(sound->volume, player, SoundKind::Effect));
    Mix_PlayChannel(channel, sound->chunk, mode == PlayMode::Loop ? -1 : 0);
}

void SoundMixer::Stop(int handle)
{
    std::lock_guard lock(mutex);
    Sound* sound = Find(handle);
    if (!sound) return;
    if (sound->music) {
        // Halting acts on the one music player, so a handle whose music was replaced must not stop
        // what plays now.
        if (Streaming(static_cast<std::size_t>(handle - handleBase))) Mix_HaltMusic();
        return;
    }
    for (const int channel : sound->channels) Mix_HaltChannel(channel);
}

int SoundMixer::IsPlaying(int handle)
{
    std::lock_guard lock(mutex);
    Sound* sound = Find(handle);
    if (!sound) return 0;
    // The player only tells that some music plays; the index check ties that to this handle.
    if (sound->music) return Streaming(static_cast<std::size_t>(handle - handleBase)) && Mix_PlayingMusic() ? 1 : 0;
    for (const int channel : sound->channels)
        if (Mix_Playing(channel)) return 1;
    return 0;
}

void SoundMixer::SetVolume(int volume, int handle)
{
    std::lock_guard lock(mutex);
    Sound* sound = Find(handle);
    if (!sound) return;
    // Kept even for music that is not streaming, which gets it at its next Play.
    sound->volume = volume;
    ApplyVolume(*sound, static_cast<std::size_t>(handle - handleBase));
}

void SoundMixer::SetPlayerVolumes(const PlayerVolumes& volumes)
{
    std::lock_guard lock(mutex);
    // Stored before the check, so volumes set while closed count for sounds played after Open.
    player = volumes;
    if (!open) return;
    // What already plays changes at once, not at its next play.
    for (std::size_t i = 0; i < sounds.size(); ++i) ApplyVolume(sounds[i], i);
}

void SoundMixer::PauseAll()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SoundMixer::ResumeAll()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}
