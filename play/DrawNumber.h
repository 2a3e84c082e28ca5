// Draws a non-negative integer with the digit images (Game.DigitImages), each
// digit centred on its point: the most significant digit at x, each further
// one `step` to the right. Used by the play scene's stage counter and by free
// play's countdown.
#pragma once

#include <cstdint>

void DrawNumber(std::int32_t value, float step, float x, float y, float scale, std::int32_t alpha);
