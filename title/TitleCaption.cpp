/*
 * Applies one frame of held menu input to a caption until Game.TitleDecided is set, and fades it
 * afterwards.
 */
#include "title/TitleCaption.h"

#include "core/GameState.h"
#include "core/MenuInput.h"

namespace {

constexpr std::int32_t highlighted = 255;
constexpr std::int32_t dimmed = 50;
constexpr std::int32_t decidedFade = 2;
constexpr std::int32_t quitFade = 3;

void Mark(Object& caption, std::int32_t& alpha, bool on)
{
    caption.state = on ? 1 : 0;
    alpha = on ? highlighted : dimmed;
}

}  // namespace

void UpdateTitleCaption(Object& caption, std::int32_t& alpha, bool highlightedByUp)
{
    if (Game.TitleDecided) {
        alpha -= decidedFade;
    } else {
        if (MenuUpHeld()) Mark(caption, alpha, highlightedByUp);
        // Without a progress file there is nothing to continue, so Down does nothing.
        if (MenuDownHeld() && Game.ProgressFileFound) Mark(caption, alpha, !highlightedByUp);
    }
    // Comes after both branches, so a quit once the choice is confirmed takes 2 + 3 = 5 from alpha
    // each frame.
    if (Game.QuitRequested) alpha -= quitFade;
}
