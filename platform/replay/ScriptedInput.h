// A backend put in front of the running one for a while, that answers the
// game's input from an input script instead of the devices: the way a kept
// run is watched (or checked) inside a running game. Its owner says which of
// the script's frames is read (SetFrame); the devices are still pumped, and
// DevicesAskToEnd tells whether the player asked to stop (Esc, Backspace, the
// pad's Back). A quiet one also drops every drawing and sound call, so a
// check runs the game's logic alone, as fast as it goes.
#pragma once

#include "platform/KeyAxes.h"
#include "platform/headless/InputScript.h"
#include "platform/replay/ForwardingBackend.h"

#include <cstdint>

class ScriptedInput : public ForwardingBackend {
public:
    ScriptedInput(std::unique_ptr<PlatformBackend> inner, const InputScript& script, bool quiet);

    void SetFrame(std::int64_t frame) { this->frame = frame; }
    bool DevicesAskToEnd();

    int KeyIsDown(int key) override;
    int PadButtons(int input) override;
    void PadStick(int input, int* x, int* y) override;
    void BindPadButtonToKey(int pad, int bit, int key) override;
    int AnyInputDown(int flags) override;

    void SetBlend(BlendMode mode, int value) override;
    void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent) override;
    void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip) override;
    void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                       bool transparent, bool flip) override;
    void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge) override;
    void ModelDraw(int model) override;
    void SoundPlay(int sound, PlayMode mode, bool fromStart) override;
    void SoundVolume(int volume, int sound) override;

private:
    InputState Held();   // the script's frame, its direction keys followed into keyAxes

    const InputScript& script;
    bool quiet = false;
    std::int64_t frame = 0;
    std::int64_t sampledFrame = -1;   // the frame keyAxes last followed
    int confirmKey = KeyC;
    KeyAxes keyAxes;
};

// A ScriptedInput in front of the running backend while this lives; the
// running one is back in place afterwards.
class ScriptedFront {
public:
    ScriptedFront(const InputScript& script, bool quiet);
    ~ScriptedFront();
    ScriptedFront(const ScriptedFront&) = delete;
    ScriptedFront& operator=(const ScriptedFront&) = delete;

    ScriptedInput& Input() { return *front; }

private:
    ScriptedInput* front = nullptr;
};
