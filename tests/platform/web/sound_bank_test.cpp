// The web backend's sounds: play buffers taken in turn, playing told by the
// frame clock (as in the simulator), the desktop's loudness curve as gain,
// scaled by the player's volumes.
#include "platform/SoundLevel.h"
#include "platform/web/SoundBank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the sound bank by writing down each call it makes on its voices as one line of text, in
// order, such as "play 7:0 once 1.000000" for voice 7, buffer 0. Tests drive a bank with plays,
// stops and volumes at given frame numbers, then compare the log or ask whether a sound is
// playing. The bank is handed the recorder when it is built, so the recorder is declared first and
// outlives it. Gains are compared as text, to six decimals.
class RecordedVoices : public SoundBank::Voices {
public:
    void Play(int voice, int buffer, bool loop, double gain) override
    {
        log.push_back("play " + std::to_string(voice) + ":" + std::to_string(buffer) + (loop ? " loop " : " once ") +
                      std::to_string(gain));
    }
    void Stop(int voice, int buffer) override
    {
        log.push_back("stop " + std::to_string(voice) + ":" + std::to_string(buffer));
    }
    void SetGain(int voice, int buffer, double gain) override
    {
        log.push_back("gain " + std::to_string(voice) + ":" + std::to_string(buffer) + " " + std::to_string(gain));
    }
    std::vector<std::string> log;
};

TEST(SoundBank, PlaysTakeTheBuffersInTurn)
{
    RecordedVoices voices;
    SoundBank bank(voices);
    const int sound = bank.Add(7, 30, 3);
    // Four plays on three buffers: 0, 1, 2, then round to 0 again. No volume was set, so each goes
    // out at full gain.
    for (int i = 0; i < 4; ++i) bank.Play(sound, PlayMode::Once, i);
    const std::string full = std::to_string(1.0);
    EXPECT_EQ(voices.log, (std::vector<std::string>{"play 7:0 once " + full, "play 7:1 once " + full,
                                                     "play 7:2 once " + full, "play 7:0 once " + full}));
}

TEST(SoundBank, PlaysForItsLengthOnTheFrameClock)
{
    RecordedVoices voices;
    SoundBank bank(voices);
    const int sound = bank.Add(0, 30, 3);
    EXPECT_FALSE(bank.IsPlaying(sound, 100));
    bank.Play(sound, PlayMode::Once, 100);
    EXPECT_TRUE(bank.IsPlaying(sound, 100));
    EXPECT_TRUE(bank.IsPlaying(sound, 129));
    // Started at frame 100 with a length of 30: frame 129 is its last, and 130 is already silent.
    EXPECT_FALSE(bank.IsPlaying(sound, 130));
}

TEST(SoundBank, ALoopPlaysUntilStopped)
{
    RecordedVoices voices;
    SoundBank bank(voices);
    const int sound = bank.Add(2, 30, 3);
    bank.Play(sound, PlayMode::Loop, 0);
    // Far past the sound's 30 frames, so its length does not end a loop.
    EXPECT_TRUE(bank.IsPlaying(sound, 100000));
    bank.Stop(sound);
    // Frame 1 lies within the first 30 frames, so only the stop can explain the silence.
    EXPECT_FALSE(bank.IsPlaying(sound, 1));
    EXPECT_EQ(voices.log.back(), "stop 2:0");
}

TEST(SoundBank, VolumeFollowsTheDesktopCurve)
{
    RecordedVoices voices;
    SoundBank bank(voices);
    const int sound = bank.Add(1, 30, 1);
    bank.SetVolume(64, sound);
    bank.Play(sound, PlayMode::Once, 0);
    EXPECT_EQ(voices.log.back(), "play 1:0 once " + std::to_string(MixerGain(64)));
    // 64 is a quarter of 255: 6 dB down, half the amplitude.
    EXPECT_NEAR(MixerGain(64), 0.5, 0.01);
    EXPECT_EQ(MixerGain(0), 0.0);
    EXPECT_EQ(MixerGain(255), 1.0);
}

TEST(SoundBank, UnknownHandlesDoNothing)
{
    RecordedVoices voices;
    SoundBank bank(voices);
    // Nothing was added to this bank, so even handleBase itself stands for no sound.
    for (const int handle : {-1, 0, SoundBank::handleBase, SoundBank::handleBase + 5}) {
        bank.Play(handle, PlayMode::Loop, 0);
        bank.Stop(handle);
        bank.SetVolume(10, handle);
        EXPECT_FALSE(bank.IsPlaying(handle, 0)) << handle;
    }
    EXPECT_TRUE(voices.log.empty());
}

TEST(SoundBank, StreamedSoundsPlayOneAtATime)
{
    RecordedVoices voices;
    SoundBank bank(voices);
    const int first = bank.Add(0, 6000, 3, true);
    const int second = bank.Add(1, 6000, 3, true);
    const int effect = bank.Add(2, 30, 3);
    bank.Play(effect, PlayMode::Once, 0);
    bank.Play(first, PlayMode::Loop, 0);
    // Three buffers were asked for, but a streamed sound does not take them in turn: this play
    // would otherwise log 0:1.
    bank.Play(first, PlayMode::Loop, 1);   // one player: the same buffer again
    EXPECT_EQ(voices.log.back(), "play 0:0 loop " + std::to_string(1.0));
    bank.Play(second, PlayMode::Loop, 2);
    // The first sound had thousands of frames left and was looping; starting the second is what
    // ended it.
    EXPECT_FALSE(bank.IsPlaying(first, 3));
    EXPECT_TRUE(bank.IsPlaying(second, 3));
    EXPECT_TRUE(bank.IsPlaying(effect, 3)) << "effects are not streamed";
}

// The player's volumes scale the page's gains as the desktop mixer's levels:
// the game's 150 (level 98) at 50 % music and 20 % effects.
TEST(SoundBank, PlayerVolumesScaleEveryGainAtOnceAndLater)
{
    // A mixer level, counted in 128ths, as the gain text the log would hold.
    const auto gain = [](int level) { return std::to_string(level / 128.0); };
    RecordedVoices voices;
    SoundBank bank(voices);
    const int effect = bank.Add(1, 30, 2);
    const int music = bank.Add(2, 6000, 1, true);
    bank.SetVolume(150, effect);
    bank.SetVolume(150, music);
    bank.Play(music, PlayMode::Loop, 0);
    voices.log.clear();

    // Buffers that have not played are set too, so later plays start right. Level 98 at 20 % is
    // 19.6, expected as 20; at 50 % it is 49.
    bank.SetPlayerVolumes(PlayerVolumes{50, 20, false});
    EXPECT_EQ(voices.log, (std::vector<std::string>{"gain 1:0 " + gain(20), "gain 1:1 " + gain(20),
                                                     "gain 2:0 " + gain(49)}));
    bank.Play(effect, PlayMode::Once, 1);
    EXPECT_EQ(voices.log.back(), "play 1:0 once " + gain(20));
    bank.SetVolume(64, music);   // the game's fade goes on beneath
    EXPECT_EQ(voices.log.back(), "gain 2:0 " + gain(32));

    // The third value silences everything whatever the two percentages say. The music was added
    // last, so its line ends the log.
    bank.SetPlayerVolumes(PlayerVolumes{50, 20, true});
    EXPECT_EQ(voices.log.back(), "gain 2:0 " + gain(0));
    // Default volumes scale nothing, so the gain returns to the game's own 64, which was kept
    // through the silence.
    bank.SetPlayerVolumes(PlayerVolumes{});
    EXPECT_EQ(voices.log.back(), "gain 2:0 " + std::to_string(MixerGain(64)));
    EXPECT_TRUE(bank.IsPlaying(music, 100)) << "the player's volumes never stop a sound";
}

}  // namespace
