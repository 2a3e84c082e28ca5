// The simulator's copies on Windows, where a copy is a new process: the
// original gets the copy's report; a termination request (the console's
// Ctrl+C) before or while it waits ends the copy at once and the wait says the
// run was interrupted; and a copy never outlives its original, however the
// original ends. The copies here are this test program started again: it sees
// the resume text it was handed and acts on it before any test runs (one test
// of this suite is left for it to run, so that it gets that far).
#include "platform/ProcessEnvironment.h"
#include "platform/TerminationWatch.h"
#include "tools/sim/ForkedRun.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// How long a lingering copy stays before it ends by itself: far longer than
// it takes to end it, so a copy left running is seen, not raced.
constexpr DWORD lingerMs = 30000;
constexpr DWORD lookMs = 20;

// What a copy does, by its resume text: "report TEXT" sends TEXT back;
// "linger FOLDER" leaves its process id in FOLDER\linger.pid, waits, leaves
// FOLDER\lingered and sends "lingered"; "original FOLDER" leaves its id in
// FOLDER\original.pid and is an original itself, of a lingering copy.
[[noreturn]] void ActAsCopy(const std::string& resume)
{
    std::istringstream words(resume);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    ForkedRun fork;
    if (verb == "report") fork.Finish(rest);
    const fs::path folder = PathOfUtf8(rest);
    if (verb == "linger") {
        WriteFileText(folder / "linger.pid", std::to_string(CurrentProcessId()));
        ::Sleep(lingerMs);
        WriteFileText(folder / "lingered", "");
        fork.Finish("lingered");
    }
    if (verb == "original") {
        WriteFileText(folder / "original.pid", std::to_string(CurrentProcessId()));
        std::string report;
        std::string error;
        fork.Start([&] { return "linger " + rest; }, report, error);
        fork.Finish(report);
    }
    std::_Exit(4);
}

// The process id a copy left in file, once it is there; 0 when stop came first.
long AwaitId(const fs::path& file, const std::atomic<bool>& stop)
{
    while (!stop) {
        const std::string text = ReadFileText(file);
        if (!text.empty()) return std::stol(text);
        ::Sleep(lookMs);
    }
    return 0;
}

// What the system does on Ctrl+C: a new thread of the process runs the
// console's control routine, which calls the handlers.
void PressCtrlC()
{
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine");
    ASSERT_NE(found, nullptr);
    // Through void (*)(), the type that stands for any function.
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void (*)()>(found));
    const HANDLE thread = ::CreateThread(nullptr, 0, routine,
                                         reinterpret_cast<void*>(static_cast<ULONG_PTR>(CTRL_C_EVENT)), 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
}

// An environment variable set for as long as this lives (nullptr: unset).
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const wchar_t* value) : name(name)
    {
        const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
        if (size > 0) {
            previous.resize(size);
            previous.resize(::GetEnvironmentVariableW(name, previous.data(), size));
            wasSet = true;
        }
        ::SetEnvironmentVariableW(name, value);
    }
    ~ScopedVariable() { ::SetEnvironmentVariableW(name, wasSet ? previous.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name;
    std::wstring previous;
    bool wasSet = false;
};

// In a copy, acts on its resume text before any test runs.
class CopyRole : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (const std::optional<std::string> resume = ForkedRun::Resume()) ActAsCopy(*resume);
    }
};
::testing::Environment* const copyRole = ::testing::AddGlobalTestEnvironment(new CopyRole);

class ForkedRunOnWindows : public ::testing::Test {
protected:
    std::string Folder() const { return dir.Path().string(); }

    ScopedWorkDir dir;
    // A copy has a test of this suite to run, whatever shard this is.
    ScopedVariable filter{L"GTEST_FILTER", L"ForkedRunOnWindows.*"};
    ScopedVariable shards{L"GTEST_TOTAL_SHARDS", nullptr};
    ScopedVariable shard{L"GTEST_SHARD_INDEX", nullptr};
};

TEST_F(ForkedRunOnWindows, TheOriginalGetsTheCopysReport)
{
    ForkedRun fork;
    std::string report;
    std::string error;
    EXPECT_EQ(fork.Start([] { return std::string("report all is well"); }, report, error), ForkedRun::Side::Original);
    EXPECT_EQ(report, "all is well");
    EXPECT_EQ(error, "");
}

// A Ctrl+C before the copy would start, or while the original waits for it.
struct RequestCase {
    const char* name;
    bool whileWaiting;
};

class TerminationRequest : public ForkedRunOnWindows, public ::testing::WithParamInterface<RequestCase> {
protected:
    // A watch made anew forgets the request, for the tests after this one.
    void TearDown() override { const TerminationWatch forget; }
};

TEST_P(TerminationRequest, EndsTheCopyAndTheWaitSaysInterrupted)
{
    const TerminationWatch watch;
    if (!GetParam().whileWaiting) PressCtrlC();
    std::atomic<bool> returned{false};
    long copy = 0;
    std::thread press([&] {
        if (!GetParam().whileWaiting) return;
        copy = AwaitId(dir.Path() / "linger.pid", returned);
        if (copy != 0) PressCtrlC();
    });
    ForkedRun fork;
    std::string report;
    std::string error;
    fork.Start([&] { return "linger " + Folder(); }, report, error);
    returned = true;
    press.join();

    EXPECT_EQ(error, "interrupted");
    EXPECT_EQ(report, "");
    EXPECT_EQ(copy != 0, GetParam().whileWaiting) << "a copy is started only when no request came before";
    if (copy != 0) {
        EXPECT_FALSE(ProcessRuns(copy));
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "lingered"));
}

const RequestCase requestCases[] = {
    {"BeforeTheCopyStarts", false},
    {"WhileTheCopyRuns", true},
};

INSTANTIATE_TEST_SUITE_P(Moments, TerminationRequest, ::testing::ValuesIn(requestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The original here is itself a copy, of this test, with a copy of its own;
// it is ended from outside as a crash or the task manager would end it.
TEST_F(ForkedRunOnWindows, ACopyDoesNotOutliveItsOriginal)
{
    std::atomic<bool> returned{false};
    HANDLE lingering = nullptr;
    long original = 0;
    std::thread end([&] {
        const long copy = AwaitId(dir.Path() / "linger.pid", returned);
        original = AwaitId(dir.Path() / "original.pid", returned);
        if (copy == 0 || original == 0) return;
        lingering = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(copy));
        const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(original));
        if (process) {
            ::TerminateProcess(process, 9);
            ::CloseHandle(process);
        }
    });
    ForkedRun fork;
    std::string report;
    std::string error;
    fork.Start([&] { return "original " + Folder(); }, report, error);
    returned = true;
    end.join();

    EXPECT_EQ(report, "");
    EXPECT_NE(error, "") << "the original was ended before its copy reported";
    ASSERT_NE(lingering, nullptr) << "the copy of the copy had ended before its original";
    ::WaitForSingleObject(lingering, INFINITE);
    ::CloseHandle(lingering);
    EXPECT_FALSE(fs::exists(dir.Path() / "lingered")) << "the copy ran on after its original had ended";

    // The task file the ended original had made for its copy.
    std::error_code ignored;
    const std::string left = "velorin-sim-" + std::to_string(original) + "-";
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(), ignored))
        if (entry.path().filename().string().rfind(left, 0) == 0) fs::remove(entry.path(), ignored);
}

}  // namespace
