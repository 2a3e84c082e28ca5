// The way in, through the real App: loading, the title's menu read from the
// progress file, the choice of New Start or Continue, the rule screen, and the
// stage play starts from.
#include "core/SceneNumbers.h"
#include "title/TitleTestFixture.h"
#include "tools/sim/Simulation.h"

#include <optional>
#include <sstream>

namespace {

struct ChoiceCase {
    const char* name;
    std::optional<std::string> progressFile;   // "StageData.dat", when there is one
    InputState menuInput;                      // held on the title before confirming
    bool continueHighlighted;
    int startStage;                            // the stage play starts from
};

InputState Held(int key)
{
    InputState input;
    input.keys.set(static_cast<std::size_t>(key));
    return input;
}

InputState StickDown()
{
    InputState input;
    input.stickY = 1000;
    return input;
}

const ChoiceCase choiceCases[] = {
    {"NewStartWithProgressStartsAtTheFirstStage", "2560", {}, false, 0},
    {"ContinueStartsAtTheStoredStage", "2560", Held(KeyDown), true, 10},
    {"ContinueByStick", "1280", StickDown(), true, 5},
    {"BackUpToNewStart", "1280", Held(KeyUp), false, 0},
    {"WithoutProgressDownStaysOnNewStart", std::nullopt, Held(KeyDown), false, 0},
};

class TitleFlowTest : public TitleTestBase, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    void SetUp() override
    {
        TitleTestBase::SetUp();
        InstallData();
    }

    // Runs frames until SceneState is scene, at most limit frames.
    static bool RunUntil(App& app, int scene, int limit)
    {
        for (int frame = 0; frame < limit && Game.SceneState != scene; ++frame) Frame(app);
        return Game.SceneState == scene;
    }
};

TEST_P(TitleFlowTest, TheMenuChoiceDecidesTheStartStage)
{
    const ChoiceCase& c = GetParam();
    if (c.progressFile) WriteFile("StageData.dat", *c.progressFile);
    App app;
    ASSERT_TRUE(RunUntil(app, titleScene, 2));
    EXPECT_EQ(Game.ProgressFileFound, c.progressFile.has_value());

    Hold(c.menuInput);
    for (int frame = 0; frame < 5; ++frame) Frame(app);
    // Billboards: New Start first, Continue second.
    const auto captions = backend->LastFrame().Calls(CallKind::BlitBillboard);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0].activeBlendValue, c.continueHighlighted ? 50 : 255);
    EXPECT_EQ(captions[1].activeBlendValue, c.continueHighlighted ? 255 : 50);

    Hold({});
    Frame(app);
    Hold(Held(KeyEnter));
    Frame(app);
    EXPECT_TRUE(Game.TitleDecided);
    Hold({});
    ASSERT_TRUE(RunUntil(app, introScene, 400));
    Frame(app);
    EXPECT_EQ(Game.SceneState, introScene);   // nothing held: the rule screen stays

    Hold(Held(KeySpace));
    Frame(app);
    Hold({});
    ASSERT_TRUE(RunUntil(app, createPlayScene, 100));
    Frame(app);
    EXPECT_EQ(Game.SceneState, playScene);
    // New Start takes effect as play is created, not at the choice.
    EXPECT_EQ(Game.StartStage, c.startStage);
    EXPECT_EQ(Game.CurrentStage, c.startStage);

    // The progress file is only ever written when the game is quit.
    if (c.progressFile) EXPECT_EQ(ReadFile("StageData.dat"), *c.progressFile);
    else EXPECT_FALSE(std::filesystem::exists(directory / "StageData.dat"));
}

INSTANTIATE_TEST_SUITE_P(Choices, TitleFlowTest, ::testing::ValuesIn(choiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TitleToIntroTest = TitleFlowTest;

TEST_F(TitleToIntroTest, EnterHeldFromTheConfirmDismissesTheRuleScreenAtOnce)
{
    App app;
    ASSERT_TRUE(RunUntil(app, titleScene, 2));
    Hold(Held(KeyEnter));
    ASSERT_TRUE(RunUntil(app, createIntroScene, 400));
    EXPECT_EQ(Game.MusicVolume, -20);   // the title's fade took the music down
    Frame(app);                          // create intro: the title's release restores it
    EXPECT_EQ(Game.MusicVolume, 150);
    EXPECT_EQ(backend->LastFrame().DrawCount(), 0);
    int introFrames = 0;
    while (Game.SceneState == introScene && introFrames < 200) {
        Frame(app);
        ++introFrames;
    }
    EXPECT_EQ(introFrames, 85);
    EXPECT_EQ(Game.SceneState, createPlayScene);
}

// Loading, the random throw-offs, the menu and the rule screen: two runs of
// the simulator with the same seed and script write the same trace.
TEST_F(TitleToIntroTest, TheSimulatorRepeatsTheWayInExactly)
{
    WriteFile("script.txt", "150-160 Down\n170 Enter\n450-455 Space\n");
    SimOptions options;
    options.dir = directory.string();
    options.seed = 9;
    options.frames = 800;
    options.inputFile = (directory / "script.txt").string();
    std::ostringstream first;
    std::ostringstream second;
    WriteFile("StageData.dat", "512");
    ASSERT_EQ(RunSimulation(options, &first).status, 0);
    WriteFile("StageData.dat", "512");
    ASSERT_EQ(RunSimulation(options, &second).status, 0);
    EXPECT_EQ(first.str(), second.str());
    EXPECT_NE(first.str().find("\"scene\":6,\"stage\":2,"), std::string::npos);  // Continue: stage 2
}

}  // namespace
