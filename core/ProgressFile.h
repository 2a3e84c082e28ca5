// The progress file, "StageData.dat" (or a stage pack's own) in the save
// folder (the working folder unless the start-up chose the player's data
// folder, Game.SaveFolder): the stage reached, as the decimal text of
// stage x 256 with no line end. Written once, when the game is quit; read at
// every creation of the title. The callers name the file and the number of
// stages played (the stages in play decide both).
#pragma once

#include <cstdint>
#include <string>

constexpr int progressPerStage = 256;

// The number the file holds for a stage reached, and the stage a number
// stands for (rounded towards zero: any number from 256 x stage up to the
// next stage's is that stage).
constexpr int ProgressOfStage(int stage)
{
    return stage * progressPerStage;
}
constexpr std::int64_t StageOfProgress(std::int64_t progress)
{
    return progress / progressPerStage;
}

// Replaces the file with value in decimal, durably: a temporary file beside it
// is written, synced and renamed over it, so a failed write or a crash leaves
// the old file whole. A file that exists but cannot be read or written is never
// replaced. Returns false, with the reason, when any step fails.
bool WriteProgressFile(const std::string& fileName, int value, std::string& reason);
bool WriteProgressFile(const std::string& fileName, int value);

// Sets ProgressFileFound (the file was read) and StartStage (the stage of its
// number, 0 when it holds no number, kept within 0 .. stages - 1). A file that exists
// but cannot be read sets ProgressUnreadable and says so on standard error:
// its progress is unknown, so Continue is not offered and it is never written.
void ReadProgressFile(const std::string& fileName, std::int32_t stages);
