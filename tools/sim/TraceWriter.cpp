/*
 * Builds one line of JSON from the global game state, the objects of the running scene and the
 * backend's last frame record. WriteFrame first looks up the scene's objects, then passes them to
 * small helpers that each return a finished JSON value, and joins those values under fixed keys.
 * Nothing is kept between frames except the references to the stream and the backend, so both must
 * outlive the writer.
 */
#include "tools/sim/TraceWriter.h"

#include "afterplay/FreePlayScene.h"
#include "core/GameState.h"
#include "core/SceneNumbers.h"
#include "platform/headless/HeadlessBackend.h"
#include "play/CGoal.h"
#include "play/CObstacle.h"
#include "play/CPlayer.h"
#include "play/PlayJson.h"
#include "play/PlayScene.h"

#include <string>

namespace {

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

// A quote or backslash gets a backslash in front and is then added itself, so a"b becomes "a\"b".
// Bytes below 0x20 are left out, which keeps the string valid JSON and the object on one line.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // dropped, breaking UTF-8 text.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        quoted += c;
    }
    return quoted + "\"";
}

// The piece, its rail head and the goal of the running scene: play in scene
// state 6, the free-play attempt in 10.
struct SceneObjects {
    const CPlayer* player = nullptr;
    const CGoal* goal = nullptr;
    const CObstacle* field = nullptr;
};

// The pointers are borrowed from the scene and good only for the frame being written. Both the
// scene number and the scene pointer must agree; otherwise all three stay null.
SceneObjects RunningObjects()
{
    if (Game.SceneState == playScene && Game.CurrentPlayScene)
        return {Game.CurrentPlayScene->player, Game.CurrentPlayScene->goal, Game.CurrentPlayScene->field};
    // Free play hands over no field, so its trace lines carry an empty obstacle list.
    if (Game.SceneState == freePlayScene && Game.CurrentFreePlayScene)
        return {Game.CurrentFreePlayScene->player, Game.CurrentFreePlayScene->goal, nullptr};
    return {};
}

std::string GoalJson(const CGoal* goal)
{
    if (!goal) return "null";
    return "{\"x\":" + JsonNumber(goal->position.x) + ",\"y\":" + JsonNumber(goal->position.y) +
           ",\"state\":" + std::to_string(goal->state) + "}";
}

// A null field gives [], not null, so a reader can always loop over the value.
std::string ObstaclesJson(const CObstacle* field)
{
    std::string list = "[";
    if (field) {
        for (std::size_t i = 0; i < field->obstacles.size(); ++i) {
            const CObstacle& o = *field->obstacles[i];
            list += (i ? ",{\"x\":" : "{\"x\":") + JsonNumber(o.position.x) + ",\"y\":" + JsonNumber(o.position.y) +
                    ",\"size\":" + JsonNumber(o.size) + ",\"pattern\":" + std::to_string(o.state) + "}";
        }
    }
    return list + "]";
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out, const HeadlessBackend& backend)
    : out(out), backend(backend)
{
}

void TraceWriter::WriteFrame()
{
    const FrameRecord& frame = backend.LastFrame();
    std::string line = "{\"frame\":" + std::to_string(backend.FrameClock());
    // The value goes in as it stands, so it must already be JSON: text has to pass through Quoted
    // first. The leading comma relies on "frame" having opened the object.
    const auto add = [&line](const char* key, const std::string& value) {
        line += ",\"";
        line += key;
        line += "\":";
        line += value;
    };
    add("scene", std::to_string(Game.SceneState));
    add("stage", std::to_string(Game.CurrentStage));
    add("startStage", std::to_string(Game.StartStage));
    add("progressFound", Bool(Game.ProgressFileFound));
    add("quit", Bool(Game.QuitRequested));
    add("exit", Bool(Game.ExitNow));
    add("confirmHeld", std::to_string(Game.ConfirmHeldFrames));
    add("stickX", std::to_string(Game.StickX));
    add("stickY", std::to_string(Game.StickY));
    add("musicVolume", std::to_string(Game.MusicVolume));
    add("playAlpha", std::to_string(Game.PlayAlpha));
    add("freePlayAlpha", std::to_string(Game.FreePlayAlpha));
    add("closingFade", std::to_string(Game.ClosingFade));
    add("timeLeft", std::to_string(Game.FreePlayTimeLeft));
    const SceneObjects objects = RunningObjects();
    add("player", PlayerJson(objects.player));
    add("head", RailHeadJson(objects.player));
    add("goal", GoalJson(objects.goal));
    add("obstacles", ObstaclesJson(objects.field));
    std::string sounds = "[";
    for (std::size_t i = 0; i < frame.soundsStarted.size(); ++i)
        sounds += (i ? "," : "") + Quoted(frame.soundsStarted[i]);
    add("sounds", sounds + "]");
    add("draws", std::to_string(frame.DrawCount()));
    line += "}\n";
    // The line goes out in one piece and is not flushed here.
    out << line;
}
