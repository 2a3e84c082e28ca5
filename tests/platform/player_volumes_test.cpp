// The player's volumes on top of the game's: the level a sound is heard at
// for the game's volume and the player's music and effects percentages and
// mute, and through the game's fades.
#include "platform/PlayerVolumes.h"
#include "platform/SoundLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LevelCase {
    const char* name;
    int gameVolume;
    PlayerVolumes player;
    int musicLevel;    // expected, out of 128
    int effectLevel;
};

// The game's 150 (its music and effects) is level 98, its 120 level 88, 255
// full (128), 1 level 8.
const LevelCase levelCases[] = {
    {"FullLeavesTheGames150", 150, {100, 100, false}, 98, 98},
    {"FullLeavesTheGamesFull", 255, {100, 100, false}, 128, 128},
    {"HalfMusicOnly", 150, {50, 100, false}, 49, 98},
    {"HalfEffectsOnly", 150, {100, 50, false}, 98, 49},
    {"HalfOfFull", 255, {50, 50, false}, 64, 64},
    {"TenPercentRounds", 120, {10, 30, false}, 9, 26},
    {"ZeroMusicLeavesEffects", 150, {0, 100, false}, 0, 98},
    {"MuteSilencesBoth", 150, {100, 100, true}, 0, 0},
    {"MuteWinsOverPercentages", 255, {50, 0, true}, 0, 0},
    {"GameSilenceStaysSilent", 0, {100, 100, false}, 0, 0},
    {"FadeBelowZeroStaysSilent", -20, {50, 50, false}, 0, 0},
    {"FadeTailStaysAudible", 1, {10, 10, false}, 1, 1},
    {"PercentagesOutOfRangeAreClamped", 255, {250, -30, false}, 128, 0},
};

class PlayerLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PlayerLevel, ScalesTheGamesLevel)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(PlayerMixerLevel(c.gameVolume, c.player, SoundKind::Music), c.musicLevel) << c.name;
    EXPECT_EQ(PlayerMixerLevel(c.gameVolume, c.player, SoundKind::Effect), c.effectLevel) << c.name;
    EXPECT_DOUBLE_EQ(PlayerMixerGain(c.gameVolume, c.player, SoundKind::Music), c.musicLevel / 128.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Volumes, PlayerLevel, ::testing::ValuesIn(levelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerLevel, FullIsTheGamesCurveExactly)
{
    for (int volume = -300; volume <= 300; ++volume) {
        EXPECT_EQ(PlayerMixerLevel(volume, PlayerVolumes{}, SoundKind::Music), MixerLevel(volume)) << volume;
        EXPECT_EQ(PlayerMixerLevel(volume, PlayerVolumes{}, SoundKind::Effect), MixerLevel(volume)) << volume;
    }
}

// The game's fades step its volume down by 2 from 150 to below 0: at every
// player percentage the fade falls steadily, never above the game's own
// level, and goes silent on the very frame the game's does.
TEST(PlayerLevel, FollowsTheGamesFadesToSilence)
{
    for (int percent = 10; percent <= 100; percent += 10) {
        const PlayerVolumes player{percent, percent, false};
        int previous = PlayerMixerLevel(150, player, SoundKind::Music);
        for (int volume = 148; volume >= -2; volume -= 2) {
            const int level = PlayerMixerLevel(volume, player, SoundKind::Music);
            EXPECT_LE(level, previous) << percent << "% at " << volume;
            EXPECT_LE(level, MixerLevel(volume)) << percent << "% at " << volume;
            EXPECT_EQ(level == 0, volume <= 0) << percent << "% at " << volume;
            previous = level;
        }
    }
}

}  // namespace
