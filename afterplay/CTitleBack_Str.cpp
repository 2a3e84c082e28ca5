#include "afterplay/CTitleBack_Str.h"

#include "app/GameState.h"

namespace {

constexpr int titleBackImage = 8;   // TitleBack.png

}  // namespace

void CTitleBack_Str::Update()
{
    if (Fade()) return;
    if (UpHeld()) Highlight(true);
    if (DownHeld()) Highlight(false);
}

void CTitleBack_Str::Draw()
{
    DrawImage(Game.Images[titleBackImage]);
}
