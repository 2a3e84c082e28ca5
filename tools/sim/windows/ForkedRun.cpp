// The copies of a run on Windows, which has no fork(). A copy is the same
// program started again with the same command line, handed the resume text
// its original made (the input so far, the frame, the task) in a file; the
// program sees it and plays that input up to the frame, where the game stands
// as the original's did (a run is a pure function of seed, script and files),
// then takes up the task. Finish writes the report to a file the original
// named and ends the process. A copy thus costs a run up to its frame, with
// none of the original's searching on the way.
//
// A copy never outlives its original: the copies stand in a job that ends
// them when the original's last handle to it closes, however the original
// ends. A copy has no console, so the console's Ctrl+C and close reach the
// original alone; while it waits for a report it looks for such a request a
// few times a second, and on one ends the copy and says it was interrupted.
#include "tools/sim/ForkedRun.h"

#include "platform/TerminationWatch.h"
#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <windows.h>

namespace {

const wchar_t* const resumeVariable = L"VELORIN_SIM_RESUME";   // the file with the copy's resume text
const wchar_t* const outputVariable = L"VELORIN_SIM_REPORT";   // where its report goes

constexpr DWORD requestLookMs = 50;          // how often a waiting original looks for a termination request
constexpr UINT endedByOriginalStatus = 130;  // the status of a copy its original ended

std::optional<std::wstring> Variable(const wchar_t* name)
{
    const wchar_t* value = ::_wgetenv(name);
    if (!value || !*value) return std::nullopt;
    return std::wstring(value);
}

bool WriteFileWhole(const std::wstring& path, const std::string& bytes)
{
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY,
                                  nullptr));
    if (!file.Valid()) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return file.Close();
}

std::optional<std::string> ReadFileWhole(const std::wstring& path)
{
    const FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    return bytes;
}

// The folder the program was started in. The game runs in another (--dir, or
// the private folder), and a copy reads the same command line, whose relative
// paths name files from where the program started.
std::wstring CurrentFolder()
{
    std::wstring folder(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0) return L"";
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length);
    }
}
const std::wstring startFolder = CurrentFolder();

std::wstring TemporaryName(const wchar_t* kind)
{
    wchar_t folder[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, folder);
    static unsigned counter = 0;
    return std::wstring(folder) + L"velorin-sim-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++) + kind;
}

// The job that holds this process's copies and ends them when this process
// ends (its handle is not inherited, so only this process keeps it open);
// nullptr, with the reason, when the system would not make one.
HANDLE CopiesJob(std::string& error)
{
    static DWORD failure = 0;
    static const HANDLE job = [] {
        const HANDLE made = ::CreateJobObjectW(nullptr, nullptr);
        if (!made) {
            failure = ::GetLastError();
            return HANDLE{nullptr};
        }
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            failure = ::GetLastError();
            ::CloseHandle(made);
            return HANDLE{nullptr};
        }
        return made;
    }();
    if (!job) error = "cannot make the job that holds the copies of the game: " + WideText::Reason(failure);
    return job;
}

// Starts the copy suspended, puts it in the job, then lets it run; false,
// with the reason, when it could not be started in the job.
bool StartInJob(HANDLE job, const wchar_t* program, std::wstring& commandLine, STARTUPINFOW& startup,
                PROCESS_INFORMATION& process, std::string& error)
{
    // No console: the console's events are the original's to act on.
    const DWORD flags = CREATE_SUSPENDED | DETACHED_PROCESS;
    if (!::CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                          startFolder.empty() ? nullptr : startFolder.c_str(), &startup, &process)) {
        error = "cannot start a copy of the game: " + WideText::Reason(::GetLastError());
        return false;
    }
    if (!::AssignProcessToJobObject(job, process.hProcess)) {
        error = "cannot put the copy of the game in the job that ends it with this run: " +
                WideText::Reason(::GetLastError());
        ::TerminateProcess(process.hProcess, endedByOriginalStatus);
    } else if (::ResumeThread(process.hThread) == static_cast<DWORD>(-1)) {
        error = "cannot start a copy of the game: " + WideText::Reason(::GetLastError());
        ::TerminateProcess(process.hProcess, endedByOriginalStatus);
    }
    if (error.empty()) return true;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return false;
}

// Waits for the copy to end; on a termination request ends it first.
// Whether it ran to its own end.
bool AwaitCopy(HANDLE process)
{
    for (;;) {
        const DWORD waited = ::WaitForSingleObject(process, requestLookMs);
        if (TerminationWatch::Requested()) break;
        if (waited != WAIT_TIMEOUT) return true;
    }
    ::TerminateProcess(process, endedByOriginalStatus);
    ::WaitForSingleObject(process, INFINITE);
    return false;
}

// A copy given `resume`, run to its end; its report, or nothing with the
// reason ("interrupted" when a termination request ended it).
std::optional<std::string> RunCopy(const std::string& resume, std::string& error)
{
    if (TerminationWatch::Requested()) {
        error = "interrupted";
        return std::nullopt;
    }
    const HANDLE job = CopiesJob(error);
    if (!job) return std::nullopt;
    const std::wstring resumeFile = TemporaryName(L".resume");
    const std::wstring outputFile = TemporaryName(L".report");
    if (!WriteFileWhole(resumeFile, resume)) {
        error = "cannot hand a copy its task: " + WideText::Reason(::GetLastError());
        ::DeleteFileW(resumeFile.c_str());
        return std::nullopt;
    }
    ::SetEnvironmentVariableW(resumeVariable, resumeFile.c_str());
    ::SetEnvironmentVariableW(outputVariable, outputFile.c_str());

    // The copy's own output goes nowhere.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const FileHandle nowhere(::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere.Get();
    startup.hStdOutput = nowhere.Get();
    startup.hStdError = nowhere.Get();
    wchar_t program[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine = ::GetCommandLineW();
    PROCESS_INFORMATION process{};
    const bool started = StartInJob(job, program, commandLine, startup, process, error);
    ::SetEnvironmentVariableW(resumeVariable, nullptr);
    ::SetEnvironmentVariableW(outputVariable, nullptr);
    std::optional<std::string> report;
    if (started) {
        const bool ranToItsEnd = AwaitCopy(process.hProcess);
        DWORD status = 1;
        ::GetExitCodeProcess(process.hProcess, &status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        if (!ranToItsEnd) {
            error = "interrupted";
        } else {
            report = status == 0 ? ReadFileWhole(outputFile) : std::nullopt;
            if (!report) error = "the copy of the game ended without a report (status " + std::to_string(status) + ")";
        }
    }
    ::DeleteFileW(resumeFile.c_str());
    ::DeleteFileW(outputFile.c_str());
    return report;
}

}  // namespace

std::optional<std::string> ForkedRun::Resume()
{
    static const std::optional<std::string> resume = []() -> std::optional<std::string> {
        const std::optional<std::wstring> file = Variable(resumeVariable);
        if (!file) return std::nullopt;
        // A copy that cannot read its task has nothing to do: it ends without a report.
        std::optional<std::string> text = ReadFileWhole(*file);
        if (!text) std::_Exit(3);
        return text;
    }();
    return resume;
}

bool ForkedRun::InCopy()
{
    return Resume().has_value();
}

ForkedRun::Side ForkedRun::Start(const std::function<std::string()>& resume, std::string& report, std::string& error)
{
    report.clear();
    error.clear();
    if (const std::optional<std::string> got = RunCopy(resume(), error)) report = *got;
    return Side::Original;
}

void ForkedRun::Finish(const std::string& report)
{
    const std::optional<std::wstring> output = Variable(outputVariable);
    const bool sent = output && WriteFileWhole(*output, report);
    std::_Exit(sent ? 0 : 3);
}
