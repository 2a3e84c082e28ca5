// A time as the simulator's lines say it: the records screen's way
// (TimeText), with " s" after a time under a minute ("6.31 s", "1:02.50").
#pragma once

#include "app/RecordsWords.h"

#include <cstdint>
#include <string>

inline std::string TimeLine(std::int64_t frames)
{
    constexpr std::int64_t minute = 60 * 60;
    return TimeText(frames) + (frames < minute ? " s" : "");
}
