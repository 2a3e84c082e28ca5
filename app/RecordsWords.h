// What the time-attack and records screen says, in Japanese or English, and
// how a time is written: seconds with hundredths (frames / 60, the hundredths
// cut, not rounded), with minutes in front from a minute on ("1:02.50").
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <string>

std::string TimeText(std::int64_t frames);

enum class RecordsWord {
    Title, Help, Button, GameRow, Stage, Started, Cleared, Lost, Best, Play, Watch, NotReached, NoBest,
    Unchecked, DoesNotHold, Back, Time, NewBest, AgainOrList, Watching, WatchEnds, Holds, Checking, NoRecord,
};

std::string RecordsText(RecordsWord word, Language language);
// "Stage 5" / "ステージ 5" (1-based).
std::string StageName(std::int32_t stage, Language language);
// The line after a clear: "Cleared in 12.34 s" and the best.
std::string ClearedLine(std::int64_t frames, Language language);
std::string BestLine(std::int64_t frames, Language language);
