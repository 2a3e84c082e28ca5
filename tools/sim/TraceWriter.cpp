#include "tools/sim/TraceWriter.h"

#include "app/GameState.h"
#include "platform/headless/HeadlessBackend.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

std::string Number(float value)
{
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        quoted += c;
    }
    return quoted + "\"";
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
    add("player", "null");
    add("head", "null");
    add("goal", "null");
    add("obstacles", "[]");
    std::string sounds = "[";
    for (std::size_t i = 0; i < frame.soundsStarted.size(); ++i)
        sounds += (i ? "," : "") + Quoted(frame.soundsStarted[i]);
    add("sounds", sounds + "]");
    add("draws", std::to_string(frame.DrawCount()));
    line += "}\n";
    out << line;
    (void)Number;
}
