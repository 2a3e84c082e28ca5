// The stage obstacle table against the stage list as the level designer wrote
// it (one line per stage, "five times" for repeats), and the stage build that
// turns a stage's rows into obstacles in table order.
#include "core/SceneNumbers.h"
#include "play/CObstacle.h"
#include "play/PatternNames.h"
#include "play/PlayScene.h"
#include "play/StageTable.h"

#include "play/PlayFixture.h"

#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace {

using namespace ObstaclePattern;

// Indexed by stage from 0. Two entries, 15 and 29, run over two source lines as joined literals; a
// comma between their halves would make two stages of one.
const char* const stageList[stageCount] = {
    "Shrink (0, 0)",
    "Grow (100, 120); Shrink (-100, -120)",
    "Rise (-150, 0); Sink (0, 0); Rise (150, 0); Sink (300, 0)",
    "Burst (0, 0); Shrink (0, 150); Grow (0, -150); Burst (0, 0)",
    "Burst (0, 0); Rise (-100, 0); Sink (100, 0); Burst (0, 0)",
    "Circuit (0, 0); Circuit (0, 0); Circuit (0, 0)",
    "Hop (0, 0); Shrink (200, 0); Grow (-200, 0)",
    "Swing (120, 120); Swing (180, 180); Swing (-90, -90); Swing (-30, -30); Swing (30, 30)",
    "Bounce (0, 0); Bounce (0, 0); Bounce (0, 0)",
    "Fountain (0, -300)",
    "Wander (0, 0); Wander (0, 0); Wander (0, 0); Wander (0, 0)",
    "Hop (0, -100); Grow (200, 150); Grow (200, -150); Shrink (-200, -150); Shrink (-200, 150)",
    "Hop (-200, 0); Hop (0, 0); Hop (200, 0)",
    "Hop (200, 0); Sink (0, 0); Rise (-200, 0)",
    "Swing (0, 250); Swing (0, -250); Swing (100, 0); Swing (-100, 0)",
    "Swing (200, 100); Swing (0, 150); Swing (-200, 100); Swing (200, -100); Swing (0, -150); "
    "Swing (-200, -100)",
    "Circuit (0, 0) six times",
    "Burst (0, 0) five times",
    "Burst (0, 0); Circuit (0, 0); Burst (0, 0); Circuit (0, 0); Burst (0, 0); Circuit (0, 0)",
    "Circuit (0, 0); Circuit (0, 0); Grow (0, 0); Circuit (0, 0); Circuit (0, 0)",
    "Circuit (0, 0); Rise (0, 0); Circuit (0, 0); Burst (0, 0); Circuit (0, 0)",
    "Fountain (-150, -300); Fountain (150, -300)",
    "Swing (-250, 0); Swing (250, 0); Swing (0, -250); Swing (0, 250); Grow (0, 0)",
    "Burst (0, 0); Burst (0, 0); Hop (0, 0); Burst (0, 0); Burst (0, 0)",
    "Burst (0, 0) five times; Grow (0, 0)",
    "Sink (-250, 0); Rise (0, 0); Shrink (200, 0); Wander (0, 0)",
    "Wander (0, 0) six times",
    "Bounce (0, 0) five times",
    "Wander (0, 0); Wander (0, 0); Bounce (0, 0); Bounce (0, 0); Hop (0, -300)",
    "Burst (0, 0); Circuit (0, 0); Circuit (0, 0); Circuit (0, 0); Burst (0, 0); Bounce (0, 0); "
    "Wander (0, 0)",
};

// Written out here apart from the game's own list, so that the two can be checked against each
// other. Spark appears in no stage above and is listed for the name test alone.
const std::map<std::string, std::int32_t> patternNames = {
    {"Grow", Grow}, {"Shrink", Shrink}, {"Burst", Burst}, {"Rise", Rise},
    {"Sink", Sink}, {"Swing", Swing}, {"Hop", Hop}, {"Circuit", Circuit},
    {"Fountain", Fountain}, {"Spark", Spark}, {"Wander", Wander}, {"Bounce", Bounce},
};

// Unrolls the list into rows in the table's form. Entry 24, "Burst (0, 0) five times; Grow (0,
// 0)", splits at the semicolon into two parts and gives 5 + 1 = 6 rows.
std::vector<StageObstacle> ExpectedRows()
{
    // Groups: 1 is the pattern, 2 and 3 are x and y as whole numbers, 4 is the repeat word if
    // there is one. The outer \s* takes the blank left after each semicolon, since the match must
    // cover the whole part.
    const std::regex item(R"(\s*(\w+) \((-?\d+), (-?\d+)\)(?: (five|six) times)?\s*)");
    std::vector<StageObstacle> rows;
    for (std::int32_t stage = 0; stage < stageCount; ++stage) {
        std::stringstream list(stageList[stage]);
        std::string part;
        while (std::getline(list, part, ';')) {
            std::smatch m;
            // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used
            // in a function that returns rows. After a mismatch the groups are empty, and
            // std::stof throws on the empty text.
            EXPECT_TRUE(std::regex_match(part, m, item)) << part;
            // An unmatched group compares as empty text, so an item without a repeat word counts
            // once.
            const int times = m[4] == "five" ? 5 : m[4] == "six" ? 6 : 1;
            for (int i = 0; i < times; ++i)
                rows.push_back({stage, std::stof(m[2]), std::stof(m[3]), 0.0f, patternNames.at(m[1])});
        }
    }
    return rows;
}

// The game's one list of names follows the pattern numbers: a name out of
// place would build (and write) every stage pack with the wrong patterns.
TEST(PatternNames, FollowThePatternNumbers)
{
    // With the counts equal, the loop below leaves no room for a game name that is absent from
    // this list.
    EXPECT_EQ(PatternCount(), static_cast<std::int32_t>(patternNames.size()));
    for (const auto& [name, pattern] : patternNames) {
        EXPECT_EQ(PatternName(pattern), name);
        // Checks the way back too: packs are read by name and written by number, so both
        // directions must agree.
        EXPECT_EQ(PatternNamed(name), pattern) << name;
    }
}

TEST(StageTableTest, HoldsEveryStagesObstaclesInOrder)
{
    const std::vector<StageObstacle> expected = ExpectedRows();
    // Stops on a difference in length, so the loop can index both lists safely.
    ASSERT_EQ(expected.size(), stageObstacleTable.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const StageObstacle& row = stageObstacleTable[i];
        EXPECT_EQ(row.stage, expected[i].stage) << "row " << i;
        EXPECT_EQ(row.x, expected[i].x) << "row " << i;
        EXPECT_EQ(row.y, expected[i].y) << "row " << i;
        EXPECT_EQ(row.z, 0.0f) << "row " << i;
        EXPECT_EQ(row.pattern, expected[i].pattern) << "row " << i;
    }
}

// Checks the table's shape without the parser above, so a slip in ExpectedRows cannot hide a wrong
// row count.
TEST(StageTableTest, EveryStageHasRowsAndStagesAscend)
{
    std::vector<int> rowsPerStage(stageCount, 0);
    std::int32_t previous = 0;
    for (const StageObstacle& row : stageObstacleTable) {
        // Equal stages may follow each other, but a lower one may not. As previous starts at 0, a
        // negative stage fails as well, and with the next check the index into rowsPerStage stays
        // in range.
        ASSERT_GE(row.stage, previous);
        ASSERT_LT(row.stage, stageCount);
        previous = row.stage;
        ++rowsPerStage[static_cast<std::size_t>(row.stage)];
    }
    // Counted after repeats are unrolled: stage 16, "Circuit (0, 0) six times", has 6. No entry is
    // 0, so a stage without rows fails.
    const int expected[stageCount] = {1, 2, 4, 4, 4, 3, 3, 5, 3, 1, 4, 5, 3, 3, 4,
                                      6, 6, 5, 6, 5, 5, 2, 5, 5, 6, 4, 6, 5, 5, 7};
    for (int stage = 0; stage < stageCount; ++stage)
        EXPECT_EQ(rowsPerStage[static_cast<std::size_t>(stage)], expected[stage]) << "stage " << stage;
}

class StageBuildTest : public PlayFixture {};

TEST_F(StageBuildTest, BuildsTheStagesRowsAsFreshObstaclesInTableOrder)
{
    Game.SceneState = playScene;
    // One scene serves all the stages, so every build after the first starts with the previous
    // stage's obstacles in the field.
    Game.CurrentPlayScene = new PlayScene();
    PlayScene& scene = *Game.CurrentPlayScene;
    for (std::int32_t stage = 0; stage < stageCount; ++stage) {
        // BuildStage takes no argument; the stage has to be set here before the call.
        Game.CurrentStage = stage;
        scene.BuildStage();
        std::vector<const StageObstacle*> rows;
        for (const StageObstacle& row : stageObstacleTable)
            if (row.stage == stage) rows.push_back(&row);
        // Also shows that a build replaces the old obstacles: stage 1 must hold its own 2, not 3
        // with the one from stage 0. It has to pass before At is called with these indices.
        ASSERT_EQ(scene.field->Count(), static_cast<std::int32_t>(rows.size())) << "stage " << stage;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const CObstacle& o = *scene.field->At(static_cast<std::int32_t>(i));
            EXPECT_EQ(o.position.x, rows[i]->x);
            EXPECT_EQ(o.position.y, rows[i]->y);
            // The pattern number from the row is the state the obstacle starts in.
            EXPECT_EQ(o.state, rows[i]->pattern);
            // Timer and size do not come from the table; they are the starting values each newly
            // built obstacle must have, whatever its pattern.
            EXPECT_EQ(o.timer, 0);
            EXPECT_EQ(o.size, 40.0f);
        }
    }
}

}  // namespace
