// The player's records in a simulator run, kept as the window's game keeps
// them: read from the records file beside the run's save (RecordsFile's name
// in Game.SaveFolder, in the folder the run plays in), counted from every
// frame of play by PlayerRecords, and kept there as stages are cleared and
// lost and when the run ends. The run's record (the game's version, the
// seed, the progress file as the run found it, the loading screen's length
// once known, and the input) is kept in memory by an InputRecorder in front
// of the backend, so that a whole game's best is kept with it. Only the run
// itself writes the file, never a copy of it (RunRecordsStore). Main thread
// only.
#pragma once

#include "app/PlayerRecords.h"
#include "platform/PlatformBackend.h"
#include "tools/sim/RunRecordsStore.h"

#include <cstdint>
#include <memory>
#include <optional>

class RunRecords {
public:
    // Once the run is in its folder and the stages played are known (RunGame):
    // reads the records and returns the backend the game is to run on, the
    // recorder in front of backend. The run's record is kept only when the
    // progress file can go into its header, as in the window.
    std::unique_ptr<PlatformBackend> Start(std::unique_ptr<PlatformBackend> backend, std::uint64_t seed);

    // After Start: the records, counted by the program (RunProgram) and by
    // whatever plays outside the game's frames (a time-attack attempt).
    PlayerRecords& Player() { return *player; }
    // The run's backend is about to go, and the record it kept with it.
    void Stop();

private:
    std::optional<RunRecordsStore> store;
    std::optional<PlayerRecords> player;
};
