// What a run leaves in the progress file, however it ends: Esc before or
// after play was created, the window's close box, SIGTERM, SIGINT or SIGHUP,
// the display's loss, and a stored file that cannot be read. The whole program runs on the small test
// data set; the title comes up on frame 148, play is created near frame 585
// when the rule screen is dismissed at 500.
#include "core/GameState.h"
#include "app/ProgramEntry.h"
#include "core/SceneNumbers.h"
#include "platform/PlatformBackend.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/stat.h>

namespace {

struct QuitCase {
    const char* name;
    const char* stored;     // the progress file before the run; nullptr for none
    const char* script;
    int signal;             // raised after this frame of the frame clock, 0 for none
    long signalFrame;
    const char* saved;      // the progress file after the run; nullptr for none
    bool playCreated;
};

class SaveOnQuit : public HeadlessTest, public ::testing::WithParamInterface<QuitCase> {
protected:
    ScopedWorkDir dir{FixtureDataFolder()};
};

TEST_P(SaveOnQuit, LeavesTheStageReachedOrTheStoredOne)
{
    const QuitCase& c = GetParam();
    if (c.stored) WriteFileText(ProgressFileName, c.stored);
    std::string error;
    backend->SetInputScript(*InputScript::Parse(c.script, error));
    ::testing::internal::CaptureStderr();
    const int status = RunProgram([&] {
        if (c.signal != 0 && backend->FrameClock() == c.signalFrame) std::raise(c.signal);
        return backend->FrameClock() < 5000;
    });
    const std::string messages = WithoutLoaderReport(::testing::internal::GetCapturedStderr());
    EXPECT_LT(backend->FrameClock(), 5000) << c.name << ": the run ended by itself";
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_TRUE(messages.empty()) << c.name << ": " << messages;
    EXPECT_EQ(Game.PlayCreated, c.playCreated) << c.name;
    if (c.saved) {
        EXPECT_EQ(ReadFileText(ProgressFileName), c.saved) << c.name;
    } else {
        EXPECT_FALSE(std::filesystem::exists(ProgressFileName)) << c.name;
    }
}

const QuitCase quitCases[] = {
    {"NewStartThenEscDuringTheFlight", "2560", "200 Enter\n260 Esc\n", 0, 0, "2560", false},
    {"NewStartThenEscInPlay", "2560", "200 Enter\n500 Enter\n600 Esc\n", 0, 0, "0", true},
    {"ContinueThenEscInPlay", "2560", "190 Down\n200 Enter\n500 Enter\n600 Esc\n", 0, 0, "2560", true},
    {"EscOnTheTitleWithoutAFile", nullptr, "200 Esc\n", 0, 0, "0", false},
    {"CloseDuringLoading", "2560", "50 Close\n", 0, 0, "2560", false},
    {"CloseOnTheTitle", nullptr, "200 Close\n", 0, 0, nullptr, false},
    {"CloseDuringTheFlightAfterNewStart", "2560", "200 Enter\n260 Close\n", 0, 0, "2560", false},
    {"CloseInPlayAfterNewStart", "2560", "200 Enter\n500 Enter\n600 Close\n", 0, 0, "0", true},
    {"CloseInPlayWithoutAFile", nullptr, "200 Enter\n500 Enter\n600 Close\n", 0, 0, "0", true},
    {"CloseOnTheStaffScreenAfterPlay", "2560", "200 Enter\n500 Enter\n600 Esc\n760 Close\n", 0, 0, "0", true},
    {"SigtermInPlay", "2560", "200 Enter\n500 Enter\n", SIGTERM, 600, "0", true},
    {"SigintInPlay", nullptr, "200 Enter\n500 Enter\n", SIGINT, 600, "0", true},
    {"SigtermOnTheTitle", "2560", "", SIGTERM, 200, "2560", false},
    {"SighupInPlay", "2560", "200 Enter\n500 Enter\n", SIGHUP, 600, "0", true},
};

INSTANTIATE_TEST_SUITE_P(Ends, SaveOnQuit, ::testing::ValuesIn(quitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveOnQuitSignals, TheGameLeavesTheTerminationSignalsAsItFoundThem)
{
    const auto before = std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGTERM, before);
    Game.Reset();
    auto* backend = new HeadlessBackend(1);
    PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
    ScopedWorkDir dir;
    RunProgram([] { return false; });
    PlatformUseBackend(nullptr);
    Game.Reset();
    EXPECT_EQ(std::signal(SIGTERM, before), before);
}

// A stored file that exists but cannot be read: the title does not offer
// Continue, the file is never written, and the run ends with status 1 and
// a message. Run as a plain user, so the file's permissions bind.
class UnreadableProgress : public HeadlessTest {
protected:
    ScopedWorkDir dir{FixtureDataFolder()};
};

TEST_F(UnreadableProgress, IsKeptAndTheRunEndsWithStatusOne)
{
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    WriteFileText(ProgressFileName, "2560");
    std::filesystem::permissions(ProgressFileName, std::filesystem::perms::none);
    std::string error;
    backend->SetInputScript(*InputScript::Parse("190 Down\n200 Enter\n500 Enter\n600 Esc\n", error));
    const ChildOutcome run = RunInChild([this] {
        ::testing::internal::CaptureStderr();
        bool continueOffered = false;
        const int status = RunProgram([&] {
            if (Game.SceneState == titleScene && Game.ProgressFileFound) continueOffered = true;
            return backend->FrameClock() < 5000;
        });
        const std::string messages = WithoutLoaderReport(::testing::internal::GetCapturedStderr());
        // The game's own lines beyond loading; libraries may add theirs (sound servers as a plain user).
        int lines = 0;
        for (std::size_t at = messages.find("velorin: "); at != std::string::npos; at = messages.find("\nvelorin: ", at + 1))
            ++lines;
        return "status " + std::to_string(status) + ", continue " + (continueOffered ? "offered" : "not offered") +
               ", stage " + std::to_string(Game.CurrentStage) + ", lines " +
               std::to_string(lines) + ", " +
               (messages.find("cannot read StageData.dat") != std::string::npos ? "says so" : "") + "\n" + messages;
    }, true);
    EXPECT_EQ(run.report.substr(0, run.report.find('\n')), "status 1, continue not offered, stage 0, lines 2, says so")
        << run.report;
    struct stat status{};
    ASSERT_EQ(stat(ProgressFileName, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0u) << "its mode is kept";
    std::filesystem::permissions(ProgressFileName, std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadFileText(ProgressFileName), "2560");
}


// The display went away: the process ends right after the platform's call, so
// the stage reached must be on the disk when the call returns.
struct LossCase {
    const char* name;
    long frame;            // the loss comes after this frame
    const char* saved;     // the progress file right after; nullptr for none
    const char* message;
};

const LossCase lossCases[] = {
    {"InPlay", 600, "0", "velorin: the connection to the display was lost; the stage reached is saved\n"},
    {"OnTheTitle", 200, nullptr, "velorin: the connection to the display was lost\n"},
};

class SaveOnSessionLoss : public HeadlessTest, public ::testing::WithParamInterface<LossCase> {
protected:
    ScopedWorkDir dir{FixtureDataFolder()};
};

TEST_P(SaveOnSessionLoss, SavesBeforeTheProcessEnds)
{
    const LossCase& c = GetParam();
    std::string error;
    backend->SetInputScript(*InputScript::Parse("200 Enter\n500 Enter\n", error));
    std::optional<std::string> saved;
    std::string messages;
    RunProgram([&] {
        if (backend->FrameClock() != c.frame) return true;
        ::testing::internal::CaptureStderr();
        PlatformSessionLost();
        messages = WithoutLoaderReport(::testing::internal::GetCapturedStderr());
        if (std::filesystem::exists(ProgressFileName)) saved = ReadFileText(ProgressFileName);
        return false;
    });
    EXPECT_EQ(saved.has_value(), c.saved != nullptr) << c.name;
    if (c.saved && saved) {
        EXPECT_EQ(*saved, c.saved) << c.name;
    }
    EXPECT_EQ(messages, c.message) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Display, SaveOnSessionLoss, ::testing::ValuesIn(lossCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
