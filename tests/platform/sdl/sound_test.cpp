// Sound on SDL's dummy driver: play buffers, playing time, looping, stop and
// volume, heard through what the mixer actually mixes; long sounds (music)
// streamed through the mixer's music player, one at a time; the player's
// volumes on top of the game's.
#include "platform/sdl/GuiWindow.h"
#include "platform/sdl/SoundMixer.h"

#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
constexpr auto toneLength = 250ms;   // tone.wav

// The loudest sample the mixer put out since the last reset.
std::atomic<int> loudest{0};

void HearMix(void*, Uint8* stream, int length)
{
    const auto* samples = reinterpret_cast<const Sint16*>(stream);
    int peak = loudest.load();
    for (int i = 0; i < length / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    loudest = peak;
}

// Channels of the mixer that are playing.
int PlayingChannels()
{
    return Mix_Playing(-1);
}

// The mixer channels playing now, in order.
std::vector<int> ChannelsPlaying()
{
    std::vector<int> playing;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) playing.push_back(channel);
    return playing;
}

class SoundTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure()) return;
        Mix_HaltChannel(-1);
        tone = LoadSoundFile(SdlFixture("tone.wav"), 3);
        ASSERT_NE(tone, -1);
    }
    void TearDown() override
    {
        PlatformSetPlayerVolumes(PlayerVolumes{});
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    int tone = -1;
};

}  // namespace

TEST_F(SoundTest, RunsOnTheDummyDriver)
{
    EXPECT_TRUE(SdlTestAccess::UsingDummyAudio(*backend));
    EXPECT_EQ(LoadSoundFile(SdlFixture("missing.wav"), 3), -1);
    EXPECT_EQ(LoadSoundFile(SdlFixture("white.png"), 3), -1);
    SoundPlay(-1, PlayMode::Once);
    EXPECT_EQ(SoundIsPlaying(-1), 0);
}

TEST_F(SoundTest, ThreeBuffersSoundAtOnceAndTakeTurns)
{
    SoundPlay(tone, PlayMode::Once);
    SoundPlay(tone, PlayMode::Once);
    SoundPlay(tone, PlayMode::Once);
    EXPECT_EQ(PlayingChannels(), 3);
    // A fourth play takes the first buffer again, cutting it off.
    SoundPlay(tone, PlayMode::Once);
    EXPECT_EQ(PlayingChannels(), 3);
    SoundStop(tone);
    EXPECT_EQ(PlayingChannels(), 0);
    EXPECT_EQ(SoundIsPlaying(tone), 0);
}

TEST_F(SoundTest, PlaysForItsLengthThenStops)
{
    SoundPlay(tone, PlayMode::Once);
    EXPECT_EQ(SoundIsPlaying(tone), 1);
    std::this_thread::sleep_for(toneLength / 2);
    EXPECT_EQ(SoundIsPlaying(tone), 1);
    std::this_thread::sleep_for(toneLength + 300ms);
    EXPECT_EQ(SoundIsPlaying(tone), 0);
}

TEST_F(SoundTest, LoopedSoundPlaysUntilStopped)
{
    SoundPlay(tone, PlayMode::Loop);
    std::this_thread::sleep_for(toneLength * 3);
    EXPECT_EQ(SoundIsPlaying(tone), 1);
    SoundStop(tone);
    EXPECT_EQ(SoundIsPlaying(tone), 0);
}

TEST_F(SoundTest, VolumeZeroIsSilentAndFullIsHeard)
{
    Mix_SetPostMix(HearMix, nullptr);
    SoundVolume(0, tone);
    loudest = 0;
    SoundPlay(tone, PlayMode::Once);
    std::this_thread::sleep_for(toneLength / 2);
    EXPECT_EQ(loudest.load(), 0);
    EXPECT_EQ(SoundIsPlaying(tone), 1);   // silent, but it plays on

    SoundVolume(-20, tone);
    SoundPlay(tone, PlayMode::Once);
    std::this_thread::sleep_for(toneLength / 2);
    EXPECT_EQ(loudest.load(), 0);

    // Looped, and listened to for up to 2 seconds: on a loaded machine the
    // mixer's thread may not run within the tone's length.
    SoundVolume(255, tone);
    SoundPlay(tone, PlayMode::Loop);
    for (int wait = 0; wait < 80 && loudest.load() <= 4000; ++wait) std::this_thread::sleep_for(25ms);
    EXPECT_GT(loudest.load(), 4000);
    SoundStop(tone);
    Mix_SetPostMix(nullptr, nullptr);
}

TEST_F(SoundTest, MusicStreamsLoopsAndStopsWithoutAMixerChannel)
{
    const int music = LoadSoundFile(SdlFixture("long_tone.mp3"), 3);
    ASSERT_NE(music, -1);
    SoundPlay(music, PlayMode::Loop);
    EXPECT_EQ(SoundIsPlaying(music), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music player streams it";
    EXPECT_EQ(PlayingChannels(), 0) << "no decoded chunk on a channel";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(SoundIsPlaying(music), 1);
    // Effects still sound beside it.
    SoundPlay(tone, PlayMode::Once);
    EXPECT_EQ(PlayingChannels(), 1);
    EXPECT_EQ(SoundIsPlaying(music), 1);
    SoundStop(music);
    EXPECT_EQ(SoundIsPlaying(music), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(SoundIsPlaying(tone), 1) << "stopping the music leaves the effect";
}

TEST_F(SoundTest, StartingOneMusicStopsTheOtherAndStopOnlyStopsItsOwn)
{
    const int first = LoadSoundFile(SdlFixture("long_tone.mp3"), 3);
    const int second = LoadSoundFile(SdlFixture("long_tone.mp3"), 3);
    SoundPlay(first, PlayMode::Loop);
    SoundPlay(second, PlayMode::Loop);
    EXPECT_EQ(SoundIsPlaying(first), 0);
    EXPECT_EQ(SoundIsPlaying(second), 1);
    SoundStop(first);   // not playing: leaves the other alone
    EXPECT_EQ(SoundIsPlaying(second), 1);
    SoundStop(second);
    EXPECT_EQ(SoundIsPlaying(second), 0);
}

TEST_F(SoundTest, MusicVolumeFollowsEveryCallAndIsHeard)
{
    const int music = LoadSoundFile(SdlFixture("long_tone.mp3"), 3);
    // A volume given before the play holds from its first sample.
    SoundVolume(0, music);
    SoundPlay(music, PlayMode::Loop);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    Mix_SetPostMix(HearMix, nullptr);
    loudest = 0;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(loudest.load(), 0);
    EXPECT_EQ(SoundIsPlaying(music), 1) << "silent, but it plays on";
    // Per frame, as the scenes fade it.
    for (const int volume : {150, 148, 64, -20, 255}) {
        SoundVolume(volume, music);
        EXPECT_EQ(Mix_VolumeMusic(-1), SoundMixer::MixerVolume(volume)) << volume;
    }
    loudest = 0;
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(loudest.load(), 4000);
    Mix_SetPostMix(nullptr, nullptr);
}

// What the game asks (150: level 98) reaches the mixer scaled by the
// player's music and effects volumes: at once for what already plays, and
// for the game's later fades and plays.
TEST_F(SoundTest, PlayerVolumesScaleWhatTheMixerIsGiven)
{
    const int music = LoadSoundFile(SdlFixture("long_tone.mp3"), 3);
    SoundVolume(150, music);
    SoundVolume(150, tone);
    SoundPlay(music, PlayMode::Loop);
    SoundPlay(tone, PlayMode::Loop);
    ASSERT_EQ(ChannelsPlaying().size(), 1u);
    const int first = ChannelsPlaying()[0];
    EXPECT_EQ(Mix_VolumeMusic(-1), 98);
    EXPECT_EQ(Mix_Volume(first, -1), 98);

    PlatformSetPlayerVolumes(PlayerVolumes{50, 20, false});
    EXPECT_EQ(Mix_VolumeMusic(-1), 49);
    EXPECT_EQ(Mix_Volume(first, -1), 20);
    SoundVolume(64, music);   // the game's fade goes on beneath
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    SoundPlay(tone, PlayMode::Loop);   // the next buffer
    for (const int channel : ChannelsPlaying()) EXPECT_EQ(Mix_Volume(channel, -1), 20) << channel;

    PlatformSetPlayerVolumes(PlayerVolumes{50, 20, true});
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    for (const int channel : ChannelsPlaying()) EXPECT_EQ(Mix_Volume(channel, -1), 0) << channel;
    EXPECT_EQ(SoundIsPlaying(music), 1) << "muted, but it plays on";

    PlatformSetPlayerVolumes(PlayerVolumes{});
    EXPECT_EQ(Mix_VolumeMusic(-1), SoundMixer::MixerVolume(64));
    for (const int channel : ChannelsPlaying()) EXPECT_EQ(Mix_Volume(channel, -1), 98) << channel;
}

TEST(SoundVolumeCurve, IsLogarithmicFromSilenceToFull)
{
    EXPECT_EQ(SoundMixer::MixerVolume(-5), 0);
    EXPECT_EQ(SoundMixer::MixerVolume(0), 0);
    EXPECT_EQ(SoundMixer::MixerVolume(255), MIX_MAX_VOLUME);
    EXPECT_EQ(SoundMixer::MixerVolume(400), MIX_MAX_VOLUME);
    // Halving the value takes 3 dB off: the amplitude falls by 1 / sqrt(2).
    EXPECT_NEAR(SoundMixer::MixerVolume(128), MIX_MAX_VOLUME / std::sqrt(2.0), 1.0);
    EXPECT_NEAR(SoundMixer::MixerVolume(64), MIX_MAX_VOLUME / 2.0, 1.0);
    int previous = 0;
    for (int v = 1; v <= 255; ++v) {
        EXPECT_GE(SoundMixer::MixerVolume(v), previous) << v;
        EXPECT_GT(SoundMixer::MixerVolume(v), 0) << v;
        previous = SoundMixer::MixerVolume(v);
    }
}
