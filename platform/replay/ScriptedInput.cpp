/*
 * Answers the game's input calls from one frame of a script, while the real devices stay behind
 * the wrapped backend. The scripted reads go through Held, which fetches the current frame and
 * lets keyAxes follow it, so keys, pad bits and stick agree within a frame. The drawing and sound
 * calls here pass to the inner backend unless quiet is set. ScriptedFront installs such a wrapper
 * over the running backend, and its destructor unwraps it again.
 */
#include "platform/replay/ScriptedInput.h"

#include <utility>

namespace {

// Pad 1 read alone: the script's state without the keyboard's keys.
InputState PadOnly(InputState state)
{
    state.keys.reset();
    return state;
}

}  // namespace

// The script is kept by reference, so it must outlive this object.
ScriptedInput::ScriptedInput(std::unique_ptr<PlatformBackend> inner, const InputScript& script, bool quiet)
    : ForwardingBackend(std::move(inner)), script(script), quiet(quiet)
{
}

bool ScriptedInput::DevicesAskToEnd()
{
    // Asks the inner backend directly: this object's own KeyIsDown answers from the script, so a
    // scripted Escape would look like the player's.
    return inner->KeyIsDown(KeyEscape) == 1 || inner->KeyIsDown(KeyBackspace) == 1 ||
           (inner->PadButtons(Pad1) & PadBack) != 0;
}

InputState ScriptedInput::Held()
{
    const InputState held = script.At(frame);
    // The game may read input several times in a frame, but keyAxes follows each frame once,
    // however many reads it gets.
    if (sampledFrame != frame) {
        keyAxes.Sample(held.DirectionKeys());
        sampledFrame = frame;
    }
    return held;
}

// ---------------------------------------------------------------- input, from the script

int ScriptedInput::KeyIsDown(int key)
{
    // The range is checked first, so a code outside the key set reads as up and never indexes it.
    return key >= 0 && key < static_cast<int>(InputState{}.keys.size()) && Held().keys[key] ? 1 : 0;
}

// Pad 1 alone is asked for too (an attempt's record reads it so): its buttons
// and stick, not the keyboard's share.
int ScriptedInput::PadButtons(int input)
{
    // Held runs before the arguments are evaluated, so keyAxes already matches this frame.
    if (input == InputKeyboardAndPad1) return Held().PadBits(keyAxes, confirmKey);
    // A fresh KeyAxes and the key -1 keep the keyboard's directions and confirm key out of the
    // answer.
    return input == Pad1 ? PadOnly(Held()).PadBits(KeyAxes(), -1) : 0;
}

void ScriptedInput::PadStick(int input, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (input == InputKeyboardAndPad1) Held().Stick(keyAxes, x, y);
    if (input == Pad1) PadOnly(Held()).Stick(KeyAxes(), x, y);
}

void ScriptedInput::BindPadButtonToKey(int pad, int bit, int key)
{
    inner->BindPadButtonToKey(pad, bit, key);
    // Noted here as well, because PadButtons works out the confirm bit from the script and not
    // through inner.
    if (pad == Pad1 && bit == PadConfirm) confirmKey = key;
}

int ScriptedInput::AnyInputDown(int flags)
{
    return Held().AnyDown(flags) ? 1 : 0;
}

// ---------------------------------------------------------------- drawing and sound, unless quiet

void ScriptedInput::SetBlend(BlendMode mode, int value)
{
    if (!quiet) inner->SetBlend(mode, value);
}

void ScriptedInput::BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent)
{
    if (!quiet) inner->BlitStretched(x1, y1, x2, y2, image, transparent);
}

void ScriptedInput::BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip)
{
    if (!quiet) inner->BlitRotated(x, y, scale, angle, image, transparent, flip);
}

void ScriptedInput::BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                                  bool transparent, bool flip)
{
    if (!quiet) inner->BlitBillboard(centre, anchorX, anchorY, width, angle, image, transparent, flip);
}

void ScriptedInput::DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge)
{
    if (!quiet) inner->DrawTextLine(x, y, utf8Text, colour, edge);
}

void ScriptedInput::ModelDraw(int model)
{
    if (!quiet) inner->ModelDraw(model);
}

void ScriptedInput::SoundPlay(int sound, PlayMode mode, bool fromStart)
{
    if (!quiet) inner->SoundPlay(sound, mode, fromStart);
}

void ScriptedInput::SoundVolume(int volume, int sound)
{
    if (!quiet) inner->SoundVolume(volume, sound);
}

// ---------------------------------------------------------------- in front for a while

ScriptedFront::ScriptedFront(const InputScript& script, bool quiet)
{
    auto scripted = std::make_unique<ScriptedInput>(PlatformTakeBackend(), script, quiet);
    front = scripted.get();
    PlatformUseBackend(std::move(scripted));
}

ScriptedFront::~ScriptedFront()
{
    // The cast is unchecked: the backend in front must be the one installed here, so nested fronts
    // have to end in reverse order.
    std::unique_ptr<PlatformBackend> taken = PlatformTakeBackend();
    PlatformUseBackend(static_cast<ScriptedInput&>(*taken).TakeInner());
}
