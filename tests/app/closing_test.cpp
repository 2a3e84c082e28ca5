// The closing state and the main loop's ends: the staff screen, the save on
// the 200th frame, the retry of a failed save, and the window's close box.
#include "app/App.h"
#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "app/ProgramEntry.h"
#include "core/SceneNumbers.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Drives the closing state either one RunClosing call at a time or through RunProgram with
// scripted input. RunClosing lowers ClosingFade by 2 a call, and at 0 it writes the stage times
// 256 to the progress file and sets ExitNow. While that write fails the fade runs on below zero
// and the save is tried again, until the program gives up with status 1. The tests share the
// global Game and the headless backend, and the fixture's work folder holds the relative data
// paths and the progress file.
class Closing : public HeadlessTest {
protected:
    ScopedWorkDir dir{FixtureDataFolder()};
};

TEST_F(Closing, StaffScreenFadesAndTheSaveLandsOnThe200thFrame)
{
    // Nothing is loaded here, so the handles stay -1, but the list must still reach index 2, where
    // the staff background is looked up.
    Game.Backgrounds.assign(9, -1);
    // PlayCreated makes the save take CurrentStage; without it StartStage would be stored.
    Game.PlayCreated = true;
    Game.CurrentStage = 5;
    int frame = 0;
    // The bound of 1000 turns a fade that never ends into a failed count instead of a hang.
    while (!Game.ExitNow && frame < 1000) {
        ++frame;
        RunClosing();
        if (frame < 200) {
            EXPECT_FALSE(std::filesystem::exists(ProgressFileName)) << "frame " << frame;
        }
        const auto blends = backend->CurrentFrame().Calls(CallKind::SetBlend);
        ASSERT_EQ(blends.size(), 4u);
        // The fade drops before it is drawn: frame 1 gives 398, frame 200 gives 0. It passes below
        // 255 at frame 73, with 254.
        EXPECT_EQ(blends[0].blendValue, 400 - 2 * frame);
        PresentFrame();
    }
    EXPECT_EQ(frame, 200);
    EXPECT_EQ(Game.ClosingFade, 0);
    // Stage 5 times 256.
    EXPECT_EQ(ReadFileText(ProgressFileName), "1280");
}

TEST_F(Closing, StaffScreenIsTheThirdBackgroundUnderTheStaffPicture)
{
    Game.Backgrounds = {-1, -1, LoadImageFile("data/BackGraphic/3.jpg")};
    Game.Images[staffPicture] = LoadImageFile("data/Staff.png");
    RunClosing();
    const auto blits = backend->CurrentFrame().Calls(CallKind::BlitStretched);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].handle, Game.Backgrounds[staffBackground]);
    EXPECT_EQ(blits[1].handle, Game.Images[staffPicture]);
    for (const RecordedCall& blit : blits) {
        EXPECT_EQ(blit.x2, 1280);
        EXPECT_EQ(blit.y2, 720);
        // The first call lowers the fade to 398, which must be capped at 255 when the pictures are
        // drawn.
        EXPECT_EQ(blit.activeBlendValue, 255) << "opaque while the fade is above 255";
    }
}

TEST_F(Closing, FailedSaveKeepsTheStaffScreenUpAndIsRetriedEveryFrame)
{
    Game.Backgrounds = {-1, -1, LoadImageFile("data/BackGraphic/3.jpg")};
    Game.Images[staffPicture] = LoadImageFile("data/Staff.png");
    Game.PlayCreated = true;
    Game.CurrentStage = 3;
    // The first call brings the fade to 0, so the save is tried at once and fails.
    Game.ClosingFade = 2;
    // A folder in the file's place cannot be replaced.
    std::filesystem::create_directory(ProgressFileName);
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        RunClosing();
        EXPECT_FALSE(Game.ExitNow);
        const auto blits = backend->CurrentFrame().Calls(CallKind::BlitStretched);
        ASSERT_EQ(blits.size(), 2u);
        for (const RecordedCall& blit : blits) {
            // Opaque is expected already on frame 0, where the fade itself is 0: a failed save
            // must bring the picture back in the same frame.
            EXPECT_EQ(blit.activeBlendValue, 255) << "frame " << frame;
        }
        PresentFrame();
    }
    const std::string messages = ::testing::internal::GetCapturedStderr();
    // The three calls take the fade from 2 to 0, -2 and -4.
    EXPECT_EQ(Game.ClosingFade, -4);
    // With the folder gone the next call can write the file, and a late success still ends with
    // status 0.
    std::filesystem::remove(ProgressFileName);
    RunClosing();
    EXPECT_TRUE(Game.ExitNow);
    EXPECT_EQ(Game.ExitStatus, 0);
    EXPECT_EQ(ReadFileText(ProgressFileName), "768");
    // Three failed tries leave one line, so the retries must not repeat the message.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_NE(messages.find("StageData.dat"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Is a directory"), std::string::npos) << messages;
}

TEST_F(Closing, ASaveThatKeepsFailingEndsAfter180FramesWithStatusOne)
{
    Game.PlayCreated = true;
    Game.CurrentStage = 3;
    std::filesystem::create_directory(ProgressFileName);
    ::testing::internal::CaptureStderr();
    int frames = 0;
    int retries = 0;
    while (!Game.ExitNow && frames < 1000) {
        ++frames;
        RunClosing();
        // Frame 200 leaves the fade at exactly 0, so its failed first try is not counted as a
        // retry.
        if (Game.ClosingFade < 0) ++retries;
        PresentFrame();
    }
    const std::string messages = ::testing::internal::GetCapturedStderr();
    // The fade takes 200 frames, then 180 retries follow and bring it down to -360.
    EXPECT_EQ(frames, 200 + 180);
    EXPECT_EQ(retries, 180);
    EXPECT_EQ(Game.ExitStatus, 1);
    EXPECT_TRUE(std::filesystem::is_directory(ProgressFileName));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
}

TEST_F(Closing, AProgramWhoseSaveFailsReturnsOne)
{
    std::filesystem::create_directory(ProgressFileName);
    std::string error;
    backend->SetInputScript(*InputScript::Parse("0-400 Esc\n", error));
    ::testing::internal::CaptureStderr();
    // The callback never asks for a stop, so the program has to end by itself once the save is
    // given up.
    const int status = RunProgram([] { return true; });
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
}

TEST_F(Closing, ARunThatNeverPlayedKeepsTheStoredStage)
{
    Game.StartStage = 12;     // read by the title from the file
    Game.CurrentStage = 0;    // play never ran
    // One step from the end, so a single RunClosing call reaches 0 and saves.
    Game.ClosingFade = 2;
    RunClosing();
    ASSERT_TRUE(Game.ExitNow);
    // StartStage 12 times 256; taking CurrentStage would wipe the player's progress with 0.
    EXPECT_EQ(ReadFileText(ProgressFileName), "3072");
}

TEST_F(Closing, AfterTheLastStageZeroIsWritten)
{
    // If StartStage were saved by mistake the file would hold 29 * 256 = 7424, not 0.
    Game.StartStage = 29;
    Game.PlayCreated = true;
    Game.CurrentStage = 0;    // set back after the thirtieth stage
    Game.ClosingFade = 2;
    RunClosing();
    EXPECT_EQ(ReadFileText(ProgressFileName), "0");
}

TEST_F(Closing, WindowCloseEndsTheLoopAtOnceWithoutSaving)
{
    InputScript script;
    std::string error;
    // Esc leaves the title early on, so the close at frame 40 falls within the 200-frame fade,
    // before a save is due.
    script = *InputScript::Parse("0-5 Esc\n40 Close\n", error);
    backend->SetInputScript(script);
    int frames = 0;
    RunProgram([&] { return ++frames < 10000; });
    EXPECT_LT(frames, 10000);
    // ExitNow is set when the closing state finishes, so false here shows that the window ended
    // the loop.
    EXPECT_FALSE(Game.ExitNow);
    EXPECT_FALSE(std::filesystem::exists(ProgressFileName));
}

TEST_F(Closing, EscAtTheTitleShowsTheStaffScreenThenSavesAndEnds)
{
    std::string error;
    backend->SetInputScript(*InputScript::Parse("0-400 Esc\n", error));
    std::vector<int> scenes;
    RunProgram([&] {
        scenes.push_back(Game.SceneState);
        return scenes.size() < 10000;
    });
    EXPECT_TRUE(Game.ExitNow);
    // The frame the title leaves on, then the 200 frames of the staff screen.
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), closingScene), 201);
    EXPECT_EQ(ReadFileText(ProgressFileName), "0");
}

}  // namespace
