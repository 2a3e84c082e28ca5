// The sound handles of the web backend: each sound's play buffers, which
// SoundPlay takes in turn (cutting off what the buffer still played), its
// volume through the desktop's loudness curve, and whether it still plays,
// told by the frame clock from its length as the headless backend tells it,
// so that a game in the page follows the same frames as in the simulator.
// A streamed sound (the music) has one buffer, and starting one stops any
// other streamed sound, as on every backend. The player's volumes scale every
// gain on top of the game's volume, as the desktop mixer does. The page sounds
// the voices, through Voices. Owned by WebBackend.
#pragma once

#include "platform/PlayerVolumes.h"
#include "platform/platform.h"

#include <cstdint>
#include <vector>

class SoundBank {
public:
    static constexpr int handleBase = 0x30000;
    static constexpr int maximumPlayBuffers = 16;

    // What sounds a sound's play buffer (Web Audio in the page).
    class Voices {
    public:
        virtual ~Voices() = default;
        virtual void Play(int voice, int buffer, bool loop, double gain) = 0;
        virtual void Stop(int voice, int buffer) = 0;
        virtual void SetGain(int voice, int buffer, double gain) = 0;
    };

    explicit SoundBank(Voices& voices);

    // A sound of lengthFrames frames, sounded as voice; returns its handle.
    int Add(int voice, std::int64_t lengthFrames, int playBuffers, bool streamed = false);
    void Play(int sound, PlayMode mode, std::int64_t frame);
    void Stop(int sound);
    bool IsPlaying(int sound, std::int64_t frame) const;
    void SetVolume(int volume, int sound);
    // Applied at once to every sound's buffers and to every later play.
    void SetPlayerVolumes(const PlayerVolumes& volumes);
    void Clear();

private:
    struct Buffer {
        bool active = false;
        bool looped = false;
        std::int64_t endFrame = 0;
    };
    struct Sound {
        int voice = -1;
        bool streamed = false;
        std::int64_t lengthFrames = 0;
        int volume = 255;                // the game's, as last asked
        std::vector<Buffer> buffers;
        int nextBuffer = 0;
    };
    Sound* Find(int handle);
    const Sound* Find(int handle) const;
    void StopBuffers(Sound& sound);
    double Gain(const Sound& sound) const;
    void ApplyGain(const Sound& sound);

    Voices& voices;
    std::vector<Sound> sounds;
    PlayerVolumes player;
};
