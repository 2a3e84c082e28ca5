// Writing an input record as the game goes: merged ranges, a write once a
// second of frames, the loading line filled in place, and a file that stays a
// valid script when the writer is killed.
#include "platform/platform.h"
#include "platform/replay/RecordWriter.h"
#include "support/ChildProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

InputState Keys(std::initializer_list<int> keys)
{
    InputState state;
    for (const int key : keys) state.keys.set(key);
    return state;
}

InputState Stick(int x, int y)
{
    InputState state;
    state.stickX = x;
    state.stickY = y;
    return state;
}

// The lines after the header.
std::string Body(const std::string& text)
{
    std::string body;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at + 1);
        if (line[0] != '#') body += line;
        at = end + 1;
    }
    return body;
}

RecordHeader SomeHeader()
{
    RecordHeader header;
    header.version = "1.0.0";
    header.seed = 5;
    header.progressGiven = true;
    header.progress = "256";
    return header;
}

TEST(RecordWriter, MergesFramesThatHoldTheSameInputIntoRanges)
{
    ScopedWorkDir dir;
    RecordWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open("game.rec", SomeHeader(), error)) << error;
    const InputState nothing;
    const InputState frames[] = {nothing, Keys({KeyEnter}), Keys({KeyEnter}), Keys({KeyEnter, KeyRight}),
                                 Stick(300, -20), Stick(300, -20), nothing, Stick(300, -20)};
    for (std::int64_t frame = 0; frame < 8; ++frame) writer.AddFrame(frame, frames[frame]);
    writer.Finish();
    EXPECT_EQ(Body(ReadFileText("game.rec")), "1-2 Enter\n3 Right Enter\n4-5 Stick:300,-20\n7 Stick:300,-20\n");
}

TEST(RecordWriter, WritesOnceASecondSoACutRecordHoldsEveryFrameUpToItsLastWrite)
{
    ScopedWorkDir dir;
    RecordWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open("game.rec", SomeHeader(), error)) << error;
    for (std::int64_t frame = 0; frame < 150; ++frame) writer.AddFrame(frame, Keys({KeyUp}));
    // Not finished: what is in the file now is what a kill would leave.
    const std::string cut = ReadFileText("game.rec");
    EXPECT_EQ(Body(cut), "0-60 Up\n61-120 Up\n");
    const auto script = InputScript::Parse(cut, error);
    ASSERT_TRUE(script) << error;
    for (std::int64_t frame = 0; frame <= 120; ++frame) ASSERT_TRUE(script->At(frame).keys[KeyUp]) << frame;
    writer.Finish();
    EXPECT_EQ(Body(ReadFileText("game.rec")), "0-60 Up\n61-120 Up\n121-149 Up\n");
}

TEST(RecordWriter, FillsInTheLoadingLineInPlace)
{
    ScopedWorkDir dir;
    RecordWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open("game.rec", SomeHeader(), error)) << error;
    writer.AddFrame(0, Keys({KeyEscape}));
    writer.Write();
    RecordHeader header;
    ASSERT_TRUE(RecordHeader::Parse(ReadFileText("game.rec"), header, error));
    EXPECT_FALSE(header.loadingFrames);
    writer.SetLoadingFrames(187);
    writer.AddFrame(188, Keys({KeyEnter}));
    writer.Finish();
    const std::string text = ReadFileText("game.rec");
    ASSERT_TRUE(RecordHeader::Parse(text, header, error)) << error;
    EXPECT_EQ(header.loadingFrames, 187);
    EXPECT_EQ(header.seed, 5u);
    EXPECT_EQ(header.progress, "256");
    EXPECT_EQ(Body(text), "0 Esc\n188 Enter\n");
}

TEST(RecordWriter, AFileThatCannotBeWrittenIsNamed)
{
    RecordWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/game.rec", SomeHeader(), error));
    EXPECT_EQ(error.rfind("cannot write the record '/nonexistent-folder/game.rec': ", 0), 0u) << error;
    writer.AddFrame(0, Keys({KeyEnter}));   // does nothing, harmlessly
}

InputState Pattern(std::int64_t frame);

// A disk that fills up while the game goes on (the file size limit stands in
// for it): the writer keeps the first failure, named, and tries no more.
TEST(RecordWriter, AFullDiskIsKeptAsAFailureThatNamesTheFile)
{
    ScopedWorkDir dir;
    const ChildOutcome outcome = RunInChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const std::string header = SomeHeader().ToText();
        const rlimit limit{header.size() + 100, header.size() + 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
        RecordWriter writer;
        std::string error;
        if (!writer.Open("game.rec", SomeHeader(), error)) return "open: " + error;
        for (std::int64_t frame = 0; frame < 6000; ++frame) writer.AddFrame(frame, Pattern(frame));
        const std::string during = writer.Failure();
        writer.Finish();
        return during + "|" + writer.Failure();
    });
    EXPECT_EQ(outcome.report,
              "cannot write the record 'game.rec': File too large|cannot write the record 'game.rec': File too large");
    // What it holds is whole lines: a valid script.
    const std::string text = ReadFileText("game.rec");
    EXPECT_EQ(text.back(), '\n');
    std::string error;
    EXPECT_TRUE(InputScript::Parse(text, error)) << error;
}

TEST(RecordWriter, AFileThatTakesNothingIsRefusedAtOnce)
{
    RecordWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open("/dev/full", SomeHeader(), error));
    EXPECT_EQ(error, "cannot write the record '/dev/full': No space left on device");
}

// Frame f holds Right on even seconds and Stick:f%7,0 otherwise: every line differs.
InputState Pattern(std::int64_t frame)
{
    if ((frame / 60) % 2 == 0) return Keys({KeyRight});
    return Stick(static_cast<int>(frame % 7) * 100 + 1, 0);
}

TEST(RecordWriter, ARecordKilledWhileWritingIsAValidScriptUpToItsLastWrite)
{
    ScopedWorkDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordWriter writer;
        std::string error;
        if (!writer.Open("game.rec", SomeHeader(), error)) _exit(3);
        for (std::int64_t frame = 0;; ++frame) {
            writer.AddFrame(frame, Pattern(frame));
            if (frame % 20 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Let it write ten seconds of frames or so, then kill it mid-stride.
    for (int wait = 0; wait < 3000; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::error_code notYet;
        if (std::filesystem::file_size("game.rec", notYet) > 8000 && !notYet) break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = ReadFileText("game.rec");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::string error;
    RecordHeader header;
    ASSERT_TRUE(RecordHeader::Parse(text, header, error)) << error;
    EXPECT_EQ(header.seed, 5u);
    const auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    ASSERT_FALSE(script->rules.empty());
    const std::int64_t last = script->rules.back().to;
    EXPECT_GE(last, 600);
    // Writes come every 60 frames: the record ends on one.
    EXPECT_EQ(last % 60, 0);
    for (std::int64_t frame = 0; frame <= last; ++frame) ASSERT_EQ(script->At(frame), Pattern(frame)) << frame;
}

}  // namespace
