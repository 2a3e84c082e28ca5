#include "title/CContinued.h"

#include "app/GameState.h"
#include "app/MenuInput.h"
#include "platform/platform.h"

namespace {

constexpr std::int32_t highlighted = 255;
constexpr std::int32_t dimmed = 50;
constexpr std::int32_t decidedFade = 2;
constexpr std::int32_t quitFade = 3;

}  // namespace

CContinued::CContinued(Vec3 start, std::int32_t startState, std::int32_t startAlpha)
{
    position = start;
    state = startState;
    alpha = startAlpha;
}

void CContinued::Update()
{
    if (Game.TitleDecided) {
        alpha -= decidedFade;
    } else {
        if (MenuUpHeld()) {
            state = 0;
            alpha = dimmed;
        }
        // Without a progress file there is nothing to continue.
        if (MenuDownHeld() && Game.ProgressFileFound) {
            state = 1;
            alpha = highlighted;
        }
    }
    if (Game.QuitRequested) alpha -= quitFade;
}
