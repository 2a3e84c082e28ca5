// The program's entry, shared by the game and the simulator: sets the platform
// up, creates App, runs the main loop until the window closes or the game ends,
// then shuts everything down. The backend must be chosen before the call.
#pragma once

#include <functional>

class PlayerRecords;
class PlayerSettings;

// afterFrame, when given, runs after every main-loop frame has been presented
// (the simulator writes its trace there); returning false ends the loop there,
// without the closing screen and without saving. Closing the window, SIGTERM,
// SIGINT and SIGHUP end the loop too and save the stage reached once play was
// created; so does losing the display, just before the process ends. Returns the process's exit status: 0, or 1 when the platform could
// not start or the progress could not be saved.
// player, when given, brings the player's settings: applied at start, the
// mute key, and the settings screen from the title (the simulator has none).
// records, when given, counts the player's records from every frame of play
// and keeps them; with player too, the title opens the time-attack screen.
int RunProgram(const std::function<bool()>& afterFrame = {}, PlayerSettings* player = nullptr,
               PlayerRecords* records = nullptr);

// What closing the window does to the progress, for a program that learns of
// its end outside the main loop (a browser tab closing): once play was
// created, the progress file gets what the closing state would write; a
// failure is reported on standard error and sets the exit status.
void SaveOnClose();
