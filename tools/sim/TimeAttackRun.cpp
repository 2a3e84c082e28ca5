#include "tools/sim/TimeAttackRun.h"

#include "app/BestCheck.h"
#include "app/GameAside.h"
#include "app/PlayEvents.h"
#include "app/PlayerRecords.h"
#include "app/StageAttempt.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/PlatformBackend.h"
#include "platform/PlayerInput.h"
#include "platform/PlayerScreen.h"
#include "platform/TerminationWatch.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/platform.h"
#include "platform/replay/InputRecorder.h"
#include "tools/sim/RunRecords.h"
#include "tools/sim/Simulation.h"
#include "tools/sim/TimeLine.h"

#include <algorithm>

namespace {

// The game shows its title well within this; a run that does not get there
// has lost its files.
constexpr long long framesToTitle = 36'000;
}  // namespace

TimeAttackRun::TimeAttackRun(const SimOptions& options, const InputScript& script, std::ostream& report)
    : options(options), script(script), report(report), stage(options.timeAttackStage - 1)
{
}

std::int64_t TimeAttackRun::FrameLimit() const
{
    const std::int64_t wanted = options.framesGiven ? options.frames : script.LastFrame() + StageAttempt::framesAfterInput;
    return std::min(wanted, StageAttempt::maxFrames);
}

int TimeAttackRun::Run(RunRecords& records)
{
    std::string line;
    long long frames = 0;
    const SimResult result = RunGame(options, std::nullopt, [&](HeadlessBackend& backend) {
        ++frames;
        if (TerminationWatch::Requested()) return false;
        if (Game.SceneState != titleScene) return frames < framesToTitle;
        line = PlayAttempt(backend, records.Player());
        return false;
    }, std::nullopt, &records);
    if (result.status != 0) {
        failure = result.error;
        return result.status;
    }
    if (line.empty()) {
        failure = TerminationWatch::Requested()
                      ? "interrupted before the attempt"
                      : "the game did not show its title within " + std::to_string(framesToTitle) + " frames";
        return 1;
    }
    report << line << "\n";
    report.flush();
    return cleared ? 0 : 1;
}

// As the time-attack screen plays an attempt: the game put aside, the input
// taken anew, the devices read into the record before each frame is played,
// and every frame presented aside from the game's own. The devices hold what
// the script holds on the attempt's frame: they are read through the
// recorder in front of them, as the window reads the player's.
std::string TimeAttackRun::PlayAttempt(HeadlessBackend& devices, PlayerRecords& records)
{
    const GameAside aside;
    PlatformForgetHeldInput();
    StageAttempt attempt(stage);
    InputScript input;
    PlayWatch watch;
    const std::int64_t limit = FrameLimit();
    const std::string name = "stage " + std::to_string(stage + 1) + ": ";
    std::string line = name + "not cleared within " + std::to_string(limit) + " frames";
    while (attempt.Frame() < limit) {
        devices.SetInput(script.At(attempt.Frame()));
        if (PumpMessages() != 0 || TerminationWatch::Requested()) {
            const std::string what = TerminationWatch::Requested() ? "interrupted" : "the window was closed";
            line = name + "not cleared: " + what + " on frame " + std::to_string(attempt.Frame());
            break;
        }
        input.Append(attempt.Frame(), InputRecorder::ReadDevices(*PlatformCurrentBackend()));
        ClearDrawTarget();
        attempt.PlayFrame();
        records.Note(watch.AfterFrame());
        const StageAttempt::Outcome outcome = attempt.Judge();
        PlatformPresentAsideFrame();
        const std::int64_t played = attempt.Frame() - 1;
        if (outcome == StageAttempt::Outcome::Cleared) {
            cleared = true;
            records.OfferStageBest(stage, attempt.Time(), AttemptRecordText(stage, input.ToText()));
            line = name + "cleared in " + TimeLine(attempt.Time()) + " (" + std::to_string(attempt.Time()) + " frames)";
            break;
        }
        if (outcome == StageAttempt::Outcome::Lost) {
            line = name + "lost on frame " + std::to_string(played);
            break;
        }
        if (outcome == StageAttempt::Outcome::Over) {
            line = name + "not cleared: the attempt was left on frame " + std::to_string(played);
            break;
        }
    }
    // The attempt's play scene goes with the game's return.
    return line;
}
