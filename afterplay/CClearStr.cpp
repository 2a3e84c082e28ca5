/*
 * Holds the highlight and fade rules the captions share: Update calls Fade first and reads the
 * menu only when it returns false, so Highlight cannot reset alpha in mid-fade.
 */
#include "afterplay/CClearStr.h"

#include "core/GameState.h"
#include "platform/platform.h"

namespace {

constexpr std::int32_t highlighted = 255;
constexpr std::int32_t dimmed = 50;
constexpr std::int32_t fadeStep = 3;

}  // namespace

CClearStr::CClearStr(std::int32_t startAlpha, float startHeight, float startSize,
                     std::int32_t startSelected)
    : alpha(startAlpha), height(startHeight), size(startSize), selected(startSelected)
{
}

bool CClearStr::Fade()
{
    // One step a frame, whether confirm, quit or both started the fade.
    if (!Game.ClearDecided && !Game.QuitRequested) return false;
    // From 255 this reaches 0 on the 85th step; from 50 the 17th gives -1.
    alpha -= fadeStep;
    return true;
}

void CClearStr::Highlight(bool on)
{
    selected = on ? 1 : 0;
    alpha = on ? highlighted : dimmed;
}

void CClearStr::DrawImage(int image) const
{
    SetBlend(BlendMode::Alpha, alpha);
    BlitBillboard(Vec3{0.0f, height, 0.0f}, 0.5f, 0.5f, size, 0.0f, image, true, false);
    SetBlend(BlendMode::None, 0);
}
