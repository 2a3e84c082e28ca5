// On Windows a copy of the simulator is a process of its own with a private
// folder of its own; one its original ended (Ctrl+C) or a run that was killed
// leaves that folder, a copy of the data folder where no junction can be made,
// in the temporary folder, and a killed original leaves the file that handed
// its copy the task. The next private folder made removes what processes that
// no longer run left there, and only that, also when a process of the same id
// runs now (ids are reused).
#include "platform/ProcessEnvironment.h"
#include "tools/sim/PrivateFolder.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <windows.h>

namespace {

namespace fs = std::filesystem;

// The id of a process that ran and has ended.
long EndedProcessId()
{
    wchar_t folder[MAX_PATH + 1] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    const std::wstring program = std::wstring(folder) + L"\\cmd.exe";
    std::wstring commandLine = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Started in the system's folder, so that nothing of it holds the test's folder.
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          folder, &startup, &process))
        return 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<long>(process.dwProcessId);
}

// Marks folder as last written a day before this process started.
void SetWrittenBeforeThisProcess(const fs::path& folder)
{
    FILETIME started{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    ASSERT_TRUE(::GetProcessTimes(::GetCurrentProcess(), &started, &exited, &kernel, &user));
    ULARGE_INTEGER time{};
    time.LowPart = started.dwLowDateTime;
    time.HighPart = started.dwHighDateTime;
    time.QuadPart -= 24ULL * 3600 * 10'000'000;   // in 100 ns steps
    const FILETIME before{time.LowPart, time.HighPart};
    const HANDLE handle = ::CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(::SetFileTime(handle, &before, &before, &before));
    ::CloseHandle(handle);
}

TEST(StalePrivateFolders, OnlyWhatEndedProcessesLeftGoesWhenTheNextIsMade)
{
    const ScopedWorkDir dir;
    fs::create_directories("data");
    WriteFileText("data/Title.png", "title");
    const long ended = EndedProcessId();
    ASSERT_NE(ended, 0);

    struct Leftover {
        std::string name;
        bool folder;
        bool removed;
    };
    const Leftover leftovers[] = {
        {"velorin-sim-" + std::to_string(ended) + "-a1b2c3", true, true},
        {"velorin-sim-" + std::to_string(CurrentProcessId()) + "-a1b2c3", true, false},   // a run still going
        {"velorin-sim-a1b2c3", true, false},                                               // not named by a process
        {"velorin-sim-" + std::to_string(ended) + "-99.resume", false, true},               // a copy's task
        {"velorin-sim-" + std::to_string(CurrentProcessId()) + "-99.resume", false, false},
    };
    const fs::path temporary = fs::temp_directory_path();
    for (const Leftover& leftover : leftovers) {
        if (leftover.folder) {
            fs::create_directories(temporary / leftover.name / "data");
            WriteFileText(temporary / leftover.name / "data" / "Title.png", "title");
        } else {
            WriteFileText(temporary / leftover.name, "");
        }
    }
    // Ids are reused: one left by an earlier process of this one's id.
    const std::string earlier = "velorin-sim-" + std::to_string(CurrentProcessId()) + "-g7h8i9";
    fs::create_directories(temporary / earlier);
    WriteFileText(temporary / earlier / "StageData.dat", "0");
    SetWrittenBeforeThisProcess(temporary / earlier);

    {
        std::string error;
        const PrivateFolder folder(fs::path(".") / "data", error);
        ASSERT_FALSE(folder.Path().empty()) << error;
    }
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(fs::exists(temporary / leftover.name), !leftover.removed) << leftover.name;
        std::error_code ignored;
        fs::remove_all(temporary / leftover.name, ignored);
    }
    EXPECT_FALSE(fs::exists(temporary / earlier));
    std::error_code ignored;
    fs::remove_all(temporary / earlier, ignored);
}

}  // namespace
