/*
 * Turns the held menu directions into this caption's highlight until the fade takes over.
 */
#include "afterplay/CFreePlay_Str.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "core/MenuInput.h"

void CFreePlay_Str::Update()
{
    if (Fade()) return;
    if (MenuUpHeld()) Highlight(false);
    if (MenuDownHeld()) Highlight(true);
}

void CFreePlay_Str::Draw()
{
    DrawImage(Game.Images[freePlayPicture]);
}
