// The stages being played: the thirty built-in ones of the stage table, or a
// stage pack's instead. The choice lives in the game state (Game.Pack), so a
// Reset goes back to the built-in stages; their number and their progress file
// follow from it. Main thread only.
#pragma once

#include "play/StagePack.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Plays the pack's stages from now on: the stage build, the stage counter, the
// all-stages-cleared scene after its last stage, and its own progress file.
// nullptr: the built-in stages, and StageData.dat.
void PlayStagePack(std::shared_ptr<const StagePack> pack);

// How many stages are played: the pack's, or the thirty built-in ones.
std::int32_t StageCountInPlay();

// The progress file of the stages played, in the save folder: the pack's own
// (StagePack::ProgressFileName), or StageData.dat for the built-in stages.
std::string ProgressFileInPlay();

// The obstacles of a stage being played, in build order; none for a stage
// that is not there.
std::vector<StageObstacle> StageRows(std::int32_t stage);
