/*
 * Converts text between UTF-8 and UTF-16 and turns system error codes into one-line messages. Both
 * conversions call the system twice, first to measure and then to fill a string of exactly that
 * size. Reason tries a fixed table of errno wordings first, then asks Windows and passes its
 * answer through ToUtf8.
 */
#include "platform/windows/WideText.h"

#include <cerrno>
#include <cstring>

#include <windows.h>

std::wstring WideText::FromUtf8(const std::string& text)
{
    // The conversion call rejects a length of 0, so empty text returns here.
    if (text.empty()) return {};
    // With an explicit length no terminator is counted: "Jürgen" is 7 bytes in and 6 units out.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string WideText::ToUtf8(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

std::string WideText::ToUtf8(const wchar_t* text)
{
    // The explicit wstring selects the other overload; passing the pointer on would call this one
    // again without end.
    return text ? ToUtf8(std::wstring(text)) : std::string();
}

std::string WideText::Reason(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::strerror(ENOSPC);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::strerror(EEXIST);
    case ERROR_DIRECTORY:
        return std::strerror(ENOTDIR);
    default:
        break;
    }
    wchar_t* text = nullptr;
    // ALLOCATE_BUFFER makes Windows store its own buffer's address in text, hence the cast and the
    // LocalFree below.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string line = length ? ToUtf8(std::wstring(text, length)) : "system error " + std::to_string(error);
    if (text) ::LocalFree(text);
    // System messages usually end in a full stop and a line break, which would spoil a one-line
    // text.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '.'))
        line.pop_back();
    return line;
}
