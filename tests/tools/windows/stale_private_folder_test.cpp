// On Windows a copy of the simulator is a process of its own with a private
// folder of its own; one its original ended (Ctrl+C) or a run that was killed
// leaves that folder, a copy of the data folder where no junction can be made,
// in the temporary folder, and a killed original leaves the file that handed
// its copy the task. The next private folder made removes what processes that
// no longer run left there, and only that.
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
}

}  // namespace
