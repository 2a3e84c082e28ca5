#include "afterplay/CTitleBack_Str.h"

#include "app/GameState.h"
#include "app/MenuInput.h"

namespace {

constexpr int titleBackImage = 8;   // TitleBack.png

}  // namespace

void CTitleBack_Str::Update()
{
    if (Fade()) return;
    if (MenuUpHeld()) Highlight(true);
    if (MenuDownHeld()) Highlight(false);
}

void CTitleBack_Str::Draw()
{
    DrawImage(Game.Images[titleBackImage]);
}
