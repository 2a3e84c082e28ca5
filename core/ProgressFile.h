// "StageData.dat" in the save folder (the working folder unless the start-up
// chose the player's data folder, Game.SaveFolder): the stage reached, as the decimal
// text of stage x 256 with no line end. Written once, when the game is quit;
// read at every creation of the title.
#pragma once

// Replaces the file with value in decimal, atomically: a temporary file beside
// it is written, flushed and renamed over it, so a failed write leaves the old
// file whole. Returns false when any step fails.
bool WriteProgressFile(int value);

// Sets ProgressFileFound (the file opened) and StartStage (its number / 256,
// 0 when it holds no number, kept within the stages 0..29).
void ReadProgressFile();
