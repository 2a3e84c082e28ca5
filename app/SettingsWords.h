// What the settings screen says, in Japanese or English: the rows' names and
// values, the note under them and the line of help at the foot.
#pragma once

#include "app/SettingsMenu.h"
#include "platform/platform.h"

#include <string>
#include <vector>

std::string SettingsTitle(Language language);
std::string SettingsHelp(Language language);
std::string RowLabel(SettingsRow row, Language language);
std::string RowValue(SettingsRow row, const Settings& settings, Language language);
std::string NoteText(const SettingsNote& note, Language language);
// A pad button as a player knows it: "A (3)".
std::string PadButtonName(int button);
// The title's corner button, and the notice of the mute key.
std::string SettingsButtonText(Language language);
std::string MuteNotice(bool muted, Language language);
// Said under the language row when the command line chose the language of this run.
std::string LanguageFixedNote(Language language);
// What the window shows while it waits for the player to come back.
std::vector<std::string> FocusPauseLines(Language language);
