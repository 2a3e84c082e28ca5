// "StageData.dat" (or a stage pack's own, Game.ProgressFile) in the save folder (the working folder unless the start-up
// chose the player's data folder, Game.SaveFolder): the stage reached, as the decimal
// text of stage x 256 with no line end. Written once, when the game is quit;
// read at every creation of the title.
#pragma once

#include <string>

// Replaces the file with value in decimal, durably: a temporary file beside it
// is written, synced and renamed over it, so a failed write or a crash leaves
// the old file whole. A file that exists but cannot be read or written is never
// replaced. Returns false, with the reason, when any step fails.
bool WriteProgressFile(int value, std::string& reason);
bool WriteProgressFile(int value);

// Sets ProgressFileFound (the file was read) and StartStage (its number / 256,
// 0 when it holds no number, kept within the stages played, 0..29 for the game's own). A file that exists
// but cannot be read sets ProgressUnreadable and says so on standard error:
// its progress is unknown, so Continue is not offered and it is never written.
void ReadProgressFile();
