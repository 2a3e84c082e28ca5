// Sound through SDL_mixer. A short sound (an effect) is decoded whole into a
// chunk at load (WAV and MP3 alike) and owns its play buffers: mixer channels
// reserved for it, which SoundPlay takes in turn, so one sound can sound that
// many times at once. A long one (music, see platform/SoundStreaming.h) is
// only opened at load and streamed from its file by the mixer's music player
// as it plays, one at a time. Without an audio device the mixer runs on SDL's
// dummy driver: nothing is heard, but sounds still play for their length.
// Thread-safe: loads may come from one thread while another plays.
#pragma once

#include "platform/PlayerVolumes.h"
#include "platform/platform.h"

#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class SoundMixer {
public:
    static constexpr int handleBase = 0x30000;

    SoundMixer() = default;
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Opens the audio device, or the dummy driver when there is none.
    void Open();
    // Stops everything and frees every sound.
    void Close();
    bool IsOpen() const;
    bool UsingDummyDriver() const;

    int Load(const std::string& path, int playBuffers);
    void Play(int sound, PlayMode mode);
    void Stop(int sound);
    int IsPlaying(int sound);
    void SetVolume(int volume, int sound);
    // The player's volumes, on top of every sound's own volume: applied at
    // once to the music and every effect channel, and to every later play and
    // SetVolume. They stay over Close and Open.
    void SetPlayerVolumes(const PlayerVolumes& volumes);
    // Every sound and the music hold where they are, and go on from there.
    void PauseAll();
    void ResumeAll();

    // The mixer volume (0..128) for a game volume (0..255): decibels follow
    // the logarithm of the value, 0 or less is silence, 255 full. What the
    // mixer is given is this under the player's volumes (PlayerMixerLevel).
    static int MixerVolume(int volume);

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;          // a decoded sound, or
        Mix_Music* music = nullptr;          // a streamed one
        std::vector<int> channels;
        int nextChannel = 0;
        int volume = 255;                    // the game's, as last asked
    };
    Sound* Find(int handle);   // callers hold mutex
    void ApplyVolume(const Sound& sound, std::size_t index);   // to its channels or the music; callers hold mutex
    int Add(Sound sound, int playBuffers);   // callers hold mutex
    bool Streaming(std::size_t index) const;    // the music player has it now


    std::mutex mutex;
    bool open = false;
    bool dummy = false;
    int channelCount = 0;
    std::vector<Sound> sounds;
    PlayerVolumes player;
    std::size_t streaming = noSound;        // index of the streamed sound last started
    static constexpr std::size_t noSound = static_cast<std::size_t>(-1);
};
