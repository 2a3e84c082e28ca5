// The copies of a run on Windows, which has no fork(). A copy is the same
// program started again with the same command line; a run being a pure
// function of seed, script and files, it plays the same frames. It is handed
// the reports of the copies made before it, so that each of its own Start
// calls before its turn returns at once with the report the original got, and
// it reaches the frame of its turn having decided everything as the original
// did. There Start returns Copy, and Finish writes the report to a file the
// original named and ends the process.
#include "tools/sim/ForkedRun.h"

#include "platform/windows/FileHandle.h"
#include "platform/windows/WideText.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <windows.h>

namespace {

const wchar_t* const copyVariable = L"VELORIN_SIM_COPY";        // which Start is this copy's turn
const wchar_t* const reportsVariable = L"VELORIN_SIM_REPORTS";  // the reports before it
const wchar_t* const outputVariable = L"VELORIN_SIM_REPORT";    // where its own report goes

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

// Reports as one file: each as its length (8 bytes, little-endian), then its bytes.
std::string Pack(const std::vector<std::string>& reports)
{
    std::string packed;
    for (const std::string& report : reports) {
        std::uint64_t size = report.size();
        for (int i = 0; i < 8; ++i, size >>= 8) packed += static_cast<char>(size & 0xff);
        packed += report;
    }
    return packed;
}

std::vector<std::string> Unpack(const std::string& packed)
{
    std::vector<std::string> reports;
    std::size_t at = 0;
    while (at + 8 <= packed.size()) {
        std::uint64_t size = 0;
        for (int i = 7; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(packed[at + i]);
        at += 8;
        if (size > packed.size() - at) break;
        reports.push_back(packed.substr(at, size));
        at += size;
    }
    return reports;
}

std::wstring TemporaryName(const wchar_t* kind)
{
    wchar_t folder[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, folder);
    static unsigned counter = 0;
    return std::wstring(folder) + L"velorin-sim-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++) + kind;
}

// The copy numbered `turn`, run to its end; its report, or nothing with the reason.
std::optional<std::string> RunCopy(std::size_t turn, const std::vector<std::string>& reports, std::string& error)
{
    const std::wstring reportsFile = TemporaryName(L".reports");
    const std::wstring outputFile = TemporaryName(L".report");
    if (!WriteFileWhole(reportsFile, Pack(reports))) {
        error = "cannot hand the reports to a copy: " + WideText::Reason(::GetLastError());
        return std::nullopt;
    }
    ::SetEnvironmentVariableW(copyVariable, std::to_wstring(turn).c_str());
    ::SetEnvironmentVariableW(reportsVariable, reportsFile.c_str());
    ::SetEnvironmentVariableW(outputVariable, outputFile.c_str());

    // The copy's own output (the autoplay's lines up to its turn) goes nowhere.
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
    const bool started = ::CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                          &startup, &process);
    const DWORD startError = ::GetLastError();
    ::SetEnvironmentVariableW(copyVariable, nullptr);
    ::SetEnvironmentVariableW(reportsVariable, nullptr);
    ::SetEnvironmentVariableW(outputVariable, nullptr);
    std::optional<std::string> report;
    if (!started) {
        error = "cannot start a copy of the game: " + WideText::Reason(startError);
    } else {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 1;
        ::GetExitCodeProcess(process.hProcess, &status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        report = status == 0 ? ReadFileWhole(outputFile) : std::nullopt;
        if (!report) error = "the copy of the game ended without a report (status " + std::to_string(status) + ")";
    }
    ::DeleteFileW(reportsFile.c_str());
    ::DeleteFileW(outputFile.c_str());
    return report;
}

// This process's turn, when it is a copy.
std::optional<std::size_t> CopyTurn()
{
    const std::optional<std::wstring> value = Variable(copyVariable);
    if (!value) return std::nullopt;
    return static_cast<std::size_t>(std::wcstoull(value->c_str(), nullptr, 10));
}

}  // namespace

bool ForkedRun::ReplayingCopy()
{
    return CopyTurn().has_value();
}

ForkedRun::Side ForkedRun::Start(std::string& report, std::string& error)
{
    report.clear();
    error.clear();
    static const std::optional<std::size_t> turn = CopyTurn();
    // 1. A copy on its way to its turn: the reports the original had.
    if (turn && starts == 0) {
        const std::optional<std::wstring> file = Variable(reportsVariable);
        const std::optional<std::string> packed = file ? ReadFileWhole(*file) : std::nullopt;
        if (packed) reports = Unpack(*packed);
    }
    const std::size_t now = starts++;
    if (turn && now < *turn) {
        if (now < reports.size()) {
            report = reports[now];
        } else {
            error = "the copy lost the report of an earlier copy";
        }
        return Side::Original;
    }
    if (turn && now == *turn) return Side::Copy;

    // 2. The original (or a copy past its turn, which never gets here: it
    // ends at its Finish): a new copy, waited for.
    if (const std::optional<std::string> got = RunCopy(now, reports, error)) report = *got;
    reports.push_back(report);
    return Side::Original;
}

void ForkedRun::Finish(const std::string& report)
{
    const std::optional<std::wstring> output = Variable(outputVariable);
    const bool sent = output && WriteFileWhole(*output, report);
    std::_Exit(sent ? 0 : 3);
}
