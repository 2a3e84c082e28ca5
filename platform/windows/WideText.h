// The game keeps its paths and texts in UTF-8; Windows' wide-character calls
// take UTF-16. Every path the Windows side hands to the system goes through
// here, so a folder such as C:\Users\Jürgen or one in Japanese works (the
// narrow calls would read the bytes in the ANSI code page instead).
#pragma once

#include <string>

class WideText {
public:
    static std::wstring FromUtf8(const std::string& text);
    static std::string ToUtf8(const std::wstring& text);
    static std::string ToUtf8(const wchar_t* text);

    // A system error code as one line, worded as the POSIX side words the
    // same failure ("No such file or directory") where there is one.
    static std::string Reason(unsigned long error);
};
