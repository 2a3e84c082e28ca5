#include "afterplay/CFreePlay_Str.h"

#include "core/GameState.h"
#include "core/MenuInput.h"

namespace {

constexpr int freePlayImage = 7;   // FreePlay.png

}  // namespace

void CFreePlay_Str::Update()
{
    if (Fade()) return;
    if (MenuUpHeld()) Highlight(false);
    if (MenuDownHeld()) Highlight(true);
}

void CFreePlay_Str::Draw()
{
    DrawImage(Game.Images[freePlayImage]);
}
