// velorin-sim --time-attack STAGE --input FILE: one time-attack attempt, as
// the window's time-attack screen plays it. The game runs to its title (so
// its files are loaded, as the attempts expect), where the player would open
// the screen; the game is put aside and an attempt at the stage is played in
// frames of its own, the script read from the attempt's frame 0 as what the
// player holds. What the devices held is read into the attempt's own record,
// the records count the attempt, and a clear is offered as the stage's best,
// kept with that record in the records file when it is the best. One line on
// the report: the time, the frame it was lost on, or that it was not cleared.
// Main thread only.
#pragma once

#include "platform/headless/InputScript.h"
#include "tools/sim/SimOptions.h"

#include <cstdint>
#include <ostream>
#include <string>

class HeadlessBackend;
class PlayerRecords;
class RunRecords;

class TimeAttackRun {
public:
    TimeAttackRun(const SimOptions& options, const InputScript& script, std::ostream& report);

    // 0 the stage was cleared, 1 it was not (or the game could not get to its
    // title: Failure says why).
    int Run(RunRecords& records);
    const std::string& Failure() const { return failure; }

private:
    // The attempt, from the title; its line.
    std::string PlayAttempt(HeadlessBackend& devices, PlayerRecords& records);
    // The most frames the attempt plays: --frames, or a while after the
    // script's last input; never more than a kept best may take.
    std::int64_t FrameLimit() const;

    const SimOptions& options;
    const InputScript& script;
    std::ostream& report;
    std::int32_t stage = 0;   // 0-based
    bool cleared = false;
    std::string failure;
};
