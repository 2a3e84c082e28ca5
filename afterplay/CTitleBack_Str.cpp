/*
 * Reads the same directions as the free-play caption with opposite results, so exactly one stays
 * selected.
 */
#include "afterplay/CTitleBack_Str.h"

#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "core/MenuInput.h"

void CTitleBack_Str::Update()
{
    if (Fade()) return;
    if (MenuUpHeld()) Highlight(true);
    if (MenuDownHeld()) Highlight(false);
}

void CTitleBack_Str::Draw()
{
    DrawImage(Game.Images[titleBackPicture]);
}
