/*
 * Keeps the sounds in a list and turns plays, stops and volume changes into orders to Voices. It
 * never asks Voices what still sounds: that follows from the frame numbers callers pass to Play
 * and IsPlaying, which must come from the same clock. Handles are list positions counted from
 * handleBase, so sounds are removed only all together, in Clear, after which the same handles are
 * given out again.
 */
#include "platform/web/SoundBank.h"

#include <algorithm>

SoundBank::SoundBank(Voices& voices)
    : voices(voices)
{
}

// The pointer holds until the next Add or Clear, since growing the list may move the sounds.
SoundBank::Sound* SoundBank::Find(int handle)
{
    // Widened first, so that a very low handle cannot overflow the subtraction. 0x30002 gives
    // index 2; 0 gives a negative index and so null.
    const long long index = static_cast<long long>(handle) - handleBase;
    if (index < 0 || index >= static_cast<long long>(sounds.size())) return nullptr;
    return &sounds[static_cast<std::size_t>(index)];
}

const SoundBank::Sound* SoundBank::Find(int handle) const
{
    return const_cast<SoundBank*>(this)->Find(handle);
}

int SoundBank::Add(int voice, std::int64_t lengthFrames, int playBuffers, bool streamed)
{
    Sound sound;
    sound.voice = voice;
    sound.streamed = streamed;
    sound.lengthFrames = lengthFrames;
    // A streamed sound has one player: playing it again starts it over.
    const int buffers = streamed ? 1 : std::clamp(playBuffers, 1, maximumPlayBuffers);
    // At least one buffer, even when playBuffers is 0, or the modulo in Play would divide by zero.
    sound.buffers.resize(static_cast<std::size_t>(buffers));
    sounds.push_back(sound);
    return handleBase + static_cast<int>(sounds.size()) - 1;
}

void SoundBank::Play(int handle, PlayMode mode, std::int64_t frame)
{
    Sound* sound = Find(handle);
    if (!sound) return;
    // Streamed sounds play one at a time: this one stops any other.
    if (sound->streamed)
        for (Sound& other : sounds)
            if (other.streamed && &other != sound) StopBuffers(other);
    // Each play takes the next buffer in turn, cutting off what it still played.
    const int index = sound->nextBuffer;
    // With three buffers the plays use 0, 1, 2, then 0 again, whether or not another buffer is
    // idle.
    sound->nextBuffer = (sound->nextBuffer + 1) % static_cast<int>(sound->buffers.size());
    Buffer& buffer = sound->buffers[static_cast<std::size_t>(index)];
    buffer.active = true;
    buffer.looped = mode == PlayMode::Loop;
    buffer.endFrame = frame + sound->lengthFrames;
    voices.Play(sound->voice, index, buffer.looped, Gain(*sound));
}

void SoundBank::Stop(int handle)
{
    if (Sound* sound = Find(handle)) StopBuffers(*sound);
}

void SoundBank::StopBuffers(Sound& sound)
{
    for (std::size_t i = 0; i < sound.buffers.size(); ++i) {
        // A sound that ran out by itself is still marked active, so its voice may be told to stop
        // after its end.
        if (sound.buffers[i].active) voices.Stop(sound.voice, static_cast<int>(i));
        sound.buffers[i].active = false;
    }
}

bool SoundBank::IsPlaying(int handle, std::int64_t frame) const
{
    const Sound* sound = Find(handle);
    if (!sound) return false;
    // A sound of 90 frames played at frame 100 has endFrame 190: it plays at 189 and no longer at
    // 190. A looped one plays until stopped.
    return std::any_of(sound->buffers.begin(), sound->buffers.end(), [frame](const Buffer& buffer) {
        return buffer.active && (buffer.looped || buffer.endFrame > frame);
    });
}

void SoundBank::SetVolume(int volume, int handle)
{
    Sound* sound = Find(handle);
    if (!sound || sound->volume == volume) return;
    sound->volume = volume;
    ApplyGain(*sound);
}

void SoundBank::SetPlayerVolumes(const PlayerVolumes& volumes)
{
    if (volumes == player) return;
    player = volumes;
    for (const Sound& sound : sounds) ApplyGain(sound);
}

double SoundBank::Gain(const Sound& sound) const
{
    return PlayerMixerGain(sound.volume, player, sound.streamed ? SoundKind::Music : SoundKind::Effect);
}

void SoundBank::ApplyGain(const Sound& sound)
{
    const double gain = Gain(sound);
    for (std::size_t i = 0; i < sound.buffers.size(); ++i) voices.SetGain(sound.voice, static_cast<int>(i), gain);
}

void SoundBank::Clear()
{
    // The voices are stopped first, because their numbers are lost with the list. The player's
    // volumes stay for sounds added later.
    for (Sound& sound : sounds)
        for (std::size_t i = 0; i < sound.buffers.size(); ++i)
            if (sound.buffers[i].active) voices.Stop(sound.voice, static_cast<int>(i));
    sounds.clear();
}
