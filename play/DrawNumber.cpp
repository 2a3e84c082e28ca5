#include "play/DrawNumber.h"

#include "core/GameState.h"

void DrawNumber(std::int32_t value, float step, float x, float y, float scale, std::int32_t alpha)
{
    if (value < 0) return;   // there are no digit images for a sign

    // 1. Count the digits beyond the first. The place value is 64-bit so that
    //    it cannot overflow past the largest int.
    std::int32_t n = 0;
    for (std::int64_t place = 10; value >= place; place *= 10) n += 1;

    // 2. The least significant digit goes rightmost, n steps from x.
    float cx = x + static_cast<float>(n) * step;

    // 3. Right to left, one digit per step.
    for (std::int32_t i = 0; i <= n; ++i) {
        SetBlend(BlendMode::Alpha, alpha);
        BlitRotated(static_cast<int>(cx), static_cast<int>(y), scale, 0.0,
                    Game.DigitImages[static_cast<std::size_t>(value % 10)], true, false);
        SetBlend(BlendMode::None, 0);
        value /= 10;
        cx -= step;
    }
}
