/*
 * Turns the state of the settings screen into the words shown for it, in Japanese or English. The
 * language comes in with each call and nothing is remembered between calls, so a change of
 * language shows as soon as the texts are asked for again. Row values and notes are put together
 * from the same small helpers: a key or button number becomes a name, a list of them is joined
 * with commas, and a note quotes the row's own label, so a label reworded in one place changes in
 * the notes too.
 */
#include "app/SettingsWords.h"

#include "app/KeyNames.h"

namespace {

bool English(Language language)
{
    return language == Language::English;
}

// Japanese comes first, English second. Both are plain character pointers, so swapped arguments
// would still compile and show the wrong language.
std::string Pick(Language language, const char* japanese, const char* english)
{
    return English(language) ? english : japanese;
}

std::string OnOff(bool on, Language language)
{
    return on ? Pick(language, "オン", "On") : Pick(language, "オフ", "Off");
}

// The name function turns a number into its text, which lets keys and pad buttons share this loop.
// Buttons 3 and 8 give "A (3), Start (8)"; an empty list gives an empty text.
std::string Joined(const std::vector<int>& list, std::string (*name)(int))
{
    std::string text;
    for (const int item : list) {
        // The text itself tells whether an item came before. That works because neither name
        // function gives an empty name: a key has at least "?", a button at least its number.
        if (!text.empty()) text += ", ";
        text += name(item);
    }
    return text;
}

std::string KeyName(int key)
{
    // A key without a name shows as "?", so a list or a note has no gap where the key should be.
    const std::string name = NameOfKey(key);
    return name.empty() ? "?" : name;
}

}  // namespace

std::string PadButtonName(int button)
{
    // The order is the button numbers' order, starting at button 1.
    static const char* const faces[] = {"X", "Y", "A", "B", "LB", "RB", "Back", "Start", "LS", "RS", "Guide"};
    const std::string number = std::to_string(button);
    // Buttons count from 1 and the table from 0: button 3 reads faces[2] and gives "A (3)". The
    // upper bound must stay equal to the table's length; a number outside it, such as 12, is shown
    // bare.
    if (button >= 1 && button <= 11) return std::string(faces[button - 1]) + " (" + number + ")";
    return number;
}

std::string SettingsTitle(Language language)
{
    return Pick(language, "設定", "Settings");
}

std::string SettingsHelp(Language language)
{
    return Pick(language, "↑↓ 選ぶ　←→ 変える　決定キー 実行　Esc 戻る　M ミュート",
                "Up/Down: choose   Left/Right: change   Enter: select   Esc: back   M: mute");
}

std::string RowLabel(SettingsRow row, Language language)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // a row added without a label.
    switch (row) {
    case SettingsRow::Music: return Pick(language, "音楽の音量", "Music volume");
    case SettingsRow::Effects: return Pick(language, "効果音の音量", "Effects volume");
    case SettingsRow::Mute: return Pick(language, "ミュート (M)", "Mute (M)");
    case SettingsRow::FullScreen: return Pick(language, "フルスクリーン (F11)", "Full screen (F11)");
    case SettingsRow::Language: return Pick(language, "言語", "Language");
    case SettingsRow::FocusPause: return Pick(language, "非アクティブ時に停止", "Pause when not in front");
    case SettingsRow::CalmEffects: return Pick(language, "光の点滅を抑える", "Calm effects");
    case SettingsRow::KeyUp: return Pick(language, "キー：上", "Key: up");
    case SettingsRow::KeyDown: return Pick(language, "キー：下", "Key: down");
    case SettingsRow::KeyLeft: return Pick(language, "キー：左", "Key: left");
    case SettingsRow::KeyRight: return Pick(language, "キー：右", "Key: right");
    case SettingsRow::KeyConfirm: return Pick(language, "キー：決定", "Key: confirm");
    case SettingsRow::KeyQuit: return Pick(language, "キー：終了", "Key: quit");
    case SettingsRow::PadConfirm: return Pick(language, "パッド：決定", "Pad: confirm");
    case SettingsRow::PadQuit: return Pick(language, "パッド：終了", "Pad: quit");
    case SettingsRow::Defaults: return Pick(language, "キーとボタンを初期設定に戻す", "Keys and buttons back to defaults");
    case SettingsRow::Back: return Pick(language, "戻る", "Back");
    }
    return {};
}

std::string RowValue(SettingsRow row, const Settings& settings, Language language)
{
    // Key and pad rows are answered here, before the switch, which therefore has no cases for
    // them. An action with nothing bound gives an empty value.
    if (const std::optional<KeyAction> action = KeyActionOf(row)) return Joined(settings.Keys(*action), KeyName);
    if (const std::optional<PadAction> action = PadActionOf(row)) return Joined(settings.PadButtons(*action), PadButtonName);
    switch (row) {
    case SettingsRow::Music: return "<  " + std::to_string(settings.musicVolume) + "%  >";
    case SettingsRow::Effects: return "<  " + std::to_string(settings.effectsVolume) + "%  >";
    case SettingsRow::Mute: return OnOff(settings.mute, language);
    case SettingsRow::FullScreen:
        return settings.fullScreen ? Pick(language, "フルスクリーン", "Full screen") : Pick(language, "ウィンドウ", "Window");
    case SettingsRow::Language:
        // No language set means the system's is followed, which is a different value from either
        // language being chosen.
        if (!settings.language) return Pick(language, "システムに合わせる", "The system's");
        // A language is named in its own script whatever language the screen is in, so a player
        // can find it without reading the current one.
        return *settings.language == Language::English ? "English" : "日本語";
    case SettingsRow::FocusPause: return OnOff(settings.pauseWhenUnfocused, language);
    case SettingsRow::CalmEffects: return OnOff(settings.calmEffects, language);
    // Rows that are actions rather than settings, such as Defaults and Back, have no value to
    // show.
    default: return {};
    }
}

std::string NoteText(const SettingsNote& note, Language language)
{
    const std::string what = RowLabel(note.row, language);
    // note.key holds a key or a pad button depending on the kind. Both names are made beforehand,
    // and the case below uses the one that fits.
    const std::string key = KeyName(note.key);
    const std::string button = PadButtonName(note.key);
    using Kind = SettingsNote::Kind;
    switch (note.kind) {
    case Kind::None: return {};
    case Kind::PressKey:
        return English(language) ? "Press the new key for " + what + ". (5 seconds; a click cancels)"
                                 : what + "の新しいキーを押してください（5秒、クリックで取り消し）";
    case Kind::PressButton:
        return English(language) ? "Press the new pad button for " + what + ". (5 seconds; a click cancels)"
                                 : what + "の新しいボタンを押してください（5秒、クリックで取り消し）";
    // This kind serves both sorts of row, so the row decides how the number reads: for a pad row,
    // 3 gives "Pad: confirm is now A (3)."
    case Kind::Bound:
        return English(language) ? what + " is now " + (KeyActionOf(note.row) ? key : button) + "."
                                 : what + "を " + (KeyActionOf(note.row) ? key : button) + " にしました。";
    // For a taken key or button, note.row has to be the row that already holds it, not the one
    // being changed, since the sentence names it as the present owner.
    case Kind::KeyTaken:
        return English(language) ? key + " is already " + what + "; nothing changed."
                                 : key + " はすでに「" + what + "」です。変更していません。";
    case Kind::ButtonTaken:
        return English(language) ? button + " is already " + what + "; nothing changed."
                                 : button + " はすでに「" + what + "」です。変更していません。";
    case Kind::KeyKept:
        return English(language) ? key + " is kept for settings, time attack, mute and full screen; nothing changed."
                                 : key + " は設定・タイムアタック・ミュート・フルスクリーン用のキーです。変更していません。";
    case Kind::ButtonKept:
        return English(language) ? button + " opens the settings or time attack on the title; nothing changed."
                                 : button + " はタイトルで設定やタイムアタックを開くボタンです。変更していません。";
    case Kind::KeyNotOffered:
        return Pick(language, "そのキーは使えません。変更していません。", "That key cannot be used; nothing changed.");
    case Kind::NoPad:
        return Pick(language, "ゲームパッドがつながっていません。", "No game pad is connected.");
    case Kind::PadUnplugged:
        return Pick(language, "ゲームパッドが外れました。変更していません。", "The game pad was unplugged; nothing changed.");
    case Kind::NothingChanged: return Pick(language, "変更していません。", "Nothing changed.");
    case Kind::DefaultsBack:
        return Pick(language, "キーとボタンを初期設定に戻しました。", "Keys and buttons are back to their defaults.");
    }
    return {};
}

std::string SettingsButtonText(Language language)
{
    return Pick(language, "設定 (F2 / Y)", "Settings (F2 / Y)");
}

std::string MuteNotice(bool muted, Language language)
{
    // muted is the state being announced, not the one just left.
    return muted ? Pick(language, "ミュート中 (M)", "Muted (M)") : Pick(language, "音あり (M)", "Sound on (M)");
}

std::string LanguageFixedNote(Language language)
{
    return Pick(language, "今回は --lang の言語で動いています。変更は次回から使われます。",
                "--lang holds for this run; a change here is kept for the next.");
}

std::vector<std::string> FocusPauseLines(Language language)
{
    if (English(language))
        return {"Paused: the window is not in front.", "Click the window, then press a key or hold a direction to go on."};
    return {"一時停止中：ウィンドウが前面にありません。", "ウィンドウをクリックして、キーを押すか方向を押し続けると続きます。"};
}
