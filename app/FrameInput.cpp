#include "app/FrameInput.h"

#include "core/GameState.h"
#include "platform/platform.h"

void SampleFrameInput()
{
    // Enter replaces C as the key of the confirm bit, before the pad is read.
    BindPadButtonToKey(Pad1, PadConfirm, KeyEnter);
    Game.PadBits = PadButtons(InputKeyboardAndPad1);
    if (Game.PadBits & PadStart) Game.PadBits |= PadConfirm;
    PadStick(InputKeyboardAndPad1, &Game.StickX, &Game.StickY);
    Game.ConfirmHeldFrames = (Game.PadBits & PadConfirm) ? Game.ConfirmHeldFrames + 1 : 0;
}

void NoteQuitRequest()
{
    // A player with only a pad quits with its Back button.
    if (KeyIsDown(KeyBackspace) == 1 || KeyIsDown(KeyEscape) == 1 || (Game.PadBits & PadBack))
        Game.QuitRequested = true;
}
