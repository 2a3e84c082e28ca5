/*
 * Builds the texts of the time-attack and records screen from a word, a stage number or a count of
 * frames. RecordsText picks one fixed string per word, TimeText formats the frames, and the
 * remaining functions join such pieces into whole lines. Language::English gives English and any
 * other value Japanese. Nothing is kept between calls.
 */
#include "app/RecordsWords.h"

#include <cstdio>

namespace {

bool English(Language language)
{
    return language == Language::English;
}

}  // namespace

// Works in whole numbers at 60 frames a second. 3725 frames make 6208 hundredths, so 62 seconds
// and 8 hundredths, written "1:02.08".
std::string TimeText(std::int64_t frames)
{
    // A negative count would leave minus signs on the remainders inside the text.
    if (frames < 0) frames = 0;
    // Multiplied before it is divided: 59 frames give 98 hundredths, where dividing first would
    // give 0.
    const std::int64_t hundredths = frames * 100 / 60;
    const std::int64_t seconds = hundredths / 100;
    char text[48];
    if (seconds < 60) {
        std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(seconds), static_cast<long long>(hundredths % 100));
    } else {
        // Minutes are not split into hours: 216000 frames read "60:00.00".
        std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60), static_cast<long long>(hundredths % 100));
    }
    return text;
}

std::string RecordsText(RecordsWord word, Language language)
{
    const bool en = English(language);
    // There is no default, so a compiler that checks switches over enumerations can point out a
    // word added without its text.
    switch (word) {
    case RecordsWord::Title: return en ? "Time attack and records" : "タイムアタックと記録";
    case RecordsWord::Help:
        return en ? "Up/Down: choose   Left/Right: play or watch   Confirm: go   Esc: back to the title"
                  : "↑↓: 選ぶ   ←→: プレイ／再生   決定: 実行   Esc: タイトルへ";
    case RecordsWord::Button: return en ? "Time attack (F3 / X)" : "タイムアタック (F3 / X)";
    case RecordsWord::GameRow: return en ? "Whole game, New Start to the end" : "ゲーム全体 (ニュースタートから最後まで)";
    case RecordsWord::Stage: return en ? "Stage" : "ステージ";
    case RecordsWord::Started: return en ? "Started" : "挑戦";
    case RecordsWord::Cleared: return en ? "Cleared" : "クリア";
    case RecordsWord::Lost: return en ? "Lost" : "ミス";
    case RecordsWord::Best: return en ? "Best" : "ベスト";
    case RecordsWord::Play: return en ? "Play" : "プレイ";
    case RecordsWord::Watch: return en ? "Watch" : "再生";
    case RecordsWord::NotReached: return en ? "not reached" : "未到達";
    case RecordsWord::NoBest: return "-";
    case RecordsWord::Back: return en ? "< Back" : "< 戻る";
    case RecordsWord::Unchecked: return en ? "not checked yet" : "未確認";
    case RecordsWord::DoesNotHold: return en ? "unverified" : "検証できず";
    case RecordsWord::Time: return en ? "Time" : "タイム";
    case RecordsWord::NewBest: return en ? "New best!" : "新記録！";
    case RecordsWord::AgainOrList: return en ? "Confirm: again   Esc: back to the list" : "決定: もう一度   Esc: 一覧へ";
    case RecordsWord::Watching: return en ? "Watching the best of" : "ベストを再生中:";
    case RecordsWord::WatchEnds: return en ? "Esc ends" : "Esc で終了";
    case RecordsWord::Holds: return en ? "The best holds: its record clears the stage in the same time." : "ベストを確認しました。記録どおりの時間でクリアします。";
    case RecordsWord::Checking: return en ? "Checking the bests..." : "ベストを確認しています…";
    case RecordsWord::NoRecord:
        return en ? "This best's record does not clear the stage in its time: it is not counted as a best."
                  : "このベストの記録は同じ時間でクリアしません。ベストとして数えません。";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

// Stages count from 0 in the code and from 1 on the screen: 0 reads "Stage 1".
std::string StageName(std::int32_t stage, Language language)
{
    return RecordsText(RecordsWord::Stage, language) + " " + std::to_string(stage + 1);
}

std::string ClearedLine(std::int64_t frames, Language language)
{
    // The + binds tighter than the ?:, so each branch is a whole line.
    return English(language) ? "Cleared in " + TimeText(frames) + " s" : "クリア  " + TimeText(frames) + " 秒";
}

std::string BestLine(std::int64_t frames, Language language)
{
    return English(language) ? "Best " + TimeText(frames) + " s" : "ベスト " + TimeText(frames) + " 秒";
}
