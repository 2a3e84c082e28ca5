// One table of key and pad-button events, frame by frame, with what the game
// reads on each frame; the same table runs on the headless backend
// (tests/app/frame_input_test.cpp) and on the SDL backend with synthesized
// SDL events (tests/platform/sdl/frame_input_test.cpp), so both backends give
// the same answers. A backend's driver makes the platform see one frame's
// events; the run reads the input as the game does (SampleFrameInput and
// NoteQuitRequest) and checks the stick, the keys, confirm and quit.
#pragma once

#include "app/FrameInput.h"
#include "core/GameState.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// A key by the game's scan code, or a button of pad 1 (padButton 1..16).
struct KeyEvent {
    int key = 0;
    int padButton = 0;
    bool down = false;
};

struct KeyToken {
    const char* name;
    int key;
    int padButton;
};

inline constexpr KeyToken keyTokens[] = {
    {"Left", KeyLeft, 0}, {"Right", KeyRight, 0}, {"Up", KeyUp, 0}, {"Down", KeyDown, 0},
    {"Num2", KeyNum2, 0}, {"Num4", KeyNum4, 0}, {"Num6", KeyNum6, 0}, {"Num8", KeyNum8, 0},
    {"Enter", KeyEnter, 0}, {"Esc", KeyEscape, 0}, {"Backspace", KeyBackspace, 0},
    {"PadA", 0, 3}, {"PadBack", 0, 7}, {"PadStart", 0, 8},
};

// What happens between the frame before and this one, and what this frame reads.
struct KeyFrame {
    const char* events;   // "+Right -Left": pressed (+) and let go (-), in this order
    int x, y;             // the stick
    const char* down;     // the keys KeyIsDown reports, e.g. "Right Left"
    int confirmHeld;      // ConfirmHeldFrames
    bool quit;            // QuitRequested
};

struct KeyEventCase {
    const char* name;
    std::vector<KeyFrame> frames;
};

inline void PrintTo(const KeyEventCase& c, std::ostream* out)
{
    *out << c.name;
}

inline const KeyToken* FindKeyToken(const std::string& name)
{
    for (const KeyToken& token : keyTokens)
        if (name == token.name) return &token;
    return nullptr;
}

inline std::vector<KeyEvent> ParseKeyEvents(const std::string& text)
{
    std::vector<KeyEvent> events;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const KeyToken* token = FindKeyToken(word.substr(1));
        EXPECT_TRUE(token && (word[0] == '+' || word[0] == '-')) << "bad event '" << word << "'";
        if (token) events.push_back({token->key, token->padButton, word[0] == '+'});
    }
    return events;
}

inline bool NamedIn(const std::string& names, const std::string& name)
{
    std::istringstream words(names);
    for (std::string word; words >> word;)
        if (word == name) return true;
    return false;
}

// Frame by frame: the driver's Frame(events) makes the platform see them.
// A case lets go of everything by its end, so the next one starts from nothing held.
template <typename Driver>
void RunKeyEventCase(const KeyEventCase& c, Driver& driver)
{
    Game.Reset();
    int number = 0;
    for (const KeyFrame& frame : c.frames) {
        ++number;
        driver.Frame(ParseKeyEvents(frame.events));
        SampleFrameInput();
        const std::string where = std::string(c.name) + ", frame " + std::to_string(number) + " (" +
                                  frame.events + ")";
        EXPECT_EQ(Game.StickX, frame.x) << where;
        EXPECT_EQ(Game.StickY, frame.y) << where;
        EXPECT_EQ(Game.ConfirmHeldFrames, frame.confirmHeld) << where;
        for (const KeyToken& token : keyTokens) {
            if (token.padButton != 0) continue;
            EXPECT_EQ(KeyIsDown(token.key), NamedIn(frame.down, token.name) ? 1 : 0) << where << ": " << token.name;
        }
        NoteQuitRequest();
        EXPECT_EQ(Game.QuitRequested, frame.quit) << where;
    }
    EXPECT_STREQ(c.frames.back().down, "") << c.name << " ends with keys held";
}

// clang-format off
inline const KeyEventCase keyEventCases[] = {
    {"RollingRightToLeftNeverLetsGo", {
        {"+Right",  1000, 0, "Right",      0, false},
        {"+Left",  -1000, 0, "Right Left", 0, false},
        {"-Right", -1000, 0, "Left",       0, false},
        {"-Left",      0, 0, "",           0, false},
    }},
    {"LettingGoOfTheNewerFallsBackToTheOlder", {
        {"+Left",  -1000, 0, "Left",       0, false},
        {"+Right",  1000, 0, "Left Right", 0, false},
        {"-Right", -1000, 0, "Left",       0, false},
        {"+Right",  1000, 0, "Left Right", 0, false},
        {"-Left",   1000, 0, "Right",      0, false},
        {"-Right",     0, 0, "",           0, false},
    }},
    {"UpAndDown", {
        {"+Down", 0,  1000, "Down",    0, false},
        {"+Up",   0, -1000, "Down Up", 0, false},
        {"-Up",   0,  1000, "Down",    0, false},
        {"-Down", 0,     0, "",        0, false},
    }},
    {"NumberPadFourAndSix", {
        {"+Num6",  1000, 0, "Num6",      0, false},
        {"+Num4", -1000, 0, "Num6 Num4", 0, false},
        {"-Num4",  1000, 0, "Num6",      0, false},
        {"-Num6",     0, 0, "",          0, false},
    }},
    {"NumberPadEightAndTwo", {
        {"+Num8", 0, -1000, "Num8",      0, false},
        {"+Num2", 0,  1000, "Num8 Num2", 0, false},
        {"-Num8", 0,  1000, "Num2",      0, false},
        {"-Num2", 0,     0, "",          0, false},
    }},
    {"ArrowsAndNumberPadShareAnAxis", {
        {"+Right",  1000,     0, "Right",           0, false},
        {"+Num4",  -1000,     0, "Right Num4",      0, false},
        {"+Up",    -1000, -1000, "Right Num4 Up",   0, false},
        {"+Num2",  -1000,  1000, "Right Num4 Up Num2", 0, false},
        {"-Num4 -Num2", 1000, -1000, "Right Up",    0, false},
        {"-Right -Up",     0,     0, "",            0, false},
    }},
    {"RightUpLeftRolloverAlwaysPushesTheStick", {
        {"+Right", 1000,     0, "Right",    0, false},
        {"+Up",    1000, -1000, "Right Up", 0, false},
        {"-Right",    0, -1000, "Up",       0, false},
        {"+Left", -1000, -1000, "Up Left",  0, false},
        {"-Up",   -1000,     0, "Left",     0, false},
        {"+Right", 1000,     0, "Left Right", 0, false},
        {"-Left",  1000,     0, "Right",    0, false},
        {"-Right",    0,     0, "",         0, false},
    }},
    // Between two frames there is no telling which came first: Right and Down win.
    {"KeysPressedBetweenTheSameFramesRightAndDownWin", {
        {"+Right +Left +Down +Up", 1000, 1000, "Right Left Down Up", 0, false},
        {"+Num4 +Num6",            1000, 1000, "Right Left Down Up Num4 Num6", 0, false},
        {"-Right -Down -Num6",    -1000, -1000, "Left Up Num4", 0, false},
        {"-Left -Up -Num4",           0,     0, "",              0, false},
    }},
    {"ArrowTapShorterThanAFrame", {
        {"+Right -Right", 1000, 0, "Right", 0, false},
        {"",                 0, 0, "",      0, false},
        {"+Up -Up",          0, -1000, "Up", 0, false},
        {"",                 0, 0, "",      0, false},
    }},
    {"TappedAndPressedAgainBetweenTwoFramesStaysDown", {
        {"+Right -Right +Right", 1000, 0, "Right", 0, false},
        {"",                     1000, 0, "Right", 0, false},
        {"-Right",                  0, 0, "",      0, false},
    }},
    {"TapOfTheOppositeKeyWhileHolding", {
        {"+Right",        1000, 0, "Right",      0, false},
        {"+Left -Left",  -1000, 0, "Right Left", 0, false},
        {"",              1000, 0, "Right",      0, false},
        {"-Right",           0, 0, "",           0, false},
    }},
    {"ConfirmTapCountsOnce", {
        {"+Enter -Enter", 0, 0, "Enter", 1, false},
        {"",              0, 0, "",      0, false},
        {"+Enter",        0, 0, "Enter", 1, false},
        {"",              0, 0, "Enter", 2, false},
        {"-Enter +Enter", 0, 0, "Enter", 3, false},
        {"-Enter",        0, 0, "",      0, false},
    }},
    {"EscTapQuits", {
        {"",          0, 0, "",    0, false},
        {"+Esc -Esc", 0, 0, "Esc", 0, true},
        {"",          0, 0, "",    0, true},
    }},
    {"BackspaceQuits", {
        {"+Backspace", 0, 0, "Backspace", 0, true},
        {"-Backspace", 0, 0, "",          0, true},
    }},
    {"PadStartConfirmsLikeButtonThree", {
        {"+PadStart", 0, 0, "", 1, false},
        {"",          0, 0, "", 2, false},
        {"-PadStart", 0, 0, "", 0, false},
        {"+PadA",     0, 0, "", 1, false},
        {"+PadStart", 0, 0, "", 2, false},
        {"-PadA",     0, 0, "", 3, false},
        {"-PadStart", 0, 0, "", 0, false},
        {"+PadStart -PadStart", 0, 0, "", 1, false},
        {"",          0, 0, "", 0, false},
    }},
    {"PadBackQuitsLikeEsc", {
        {"",         0, 0, "", 0, false},
        {"+PadBack", 0, 0, "", 0, true},
        {"-PadBack", 0, 0, "", 0, true},
    }},
};
// clang-format on
