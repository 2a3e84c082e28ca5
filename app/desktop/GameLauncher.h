// velorin's run in the real window as its command line asks: plain play, play
// with its input recorded (--record FILE), or a record played back (--replay
// FILE). It puts the recorder or the replayer around the SDL backend, seeds the
// random generator (--seed, the clock otherwise), and runs the program. main
// and the GUI tests share it; the tests watch and drive the game in afterFrame.
#pragma once

#include "app/GameOptions.h"

#include <functional>

class PlayerRecords;
class PlayerSettings;
#include <string>

// Runs the game as options say (their seed, record and replay files); returns
// the game's own status when it ran, ExitBadArguments when a record cannot be
// read, or cannot be written where it was asked (the progress file, the data
// folder), before the game starts, and 1 when the record failed while the game
// ran (the game goes on and saves as usual); with a one-line message in error. A record made by another version is played all the same,
// with a warning on standard error. The data and save folders are the game
// state's (Game.DataFolder, Game.SaveFolder), as found at start.
// player: the player's settings, when the run has them (see RunProgram).
// records: the player's records, counted and kept in play and recording (a
// replay counts nothing); the run's record is kept in memory for them.
int LaunchGame(const GameOptions& options, const std::function<bool()>& afterFrame, std::string& error,
               PlayerSettings* player = nullptr, PlayerRecords* records = nullptr);
