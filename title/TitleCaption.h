// The one frame of menu input and fading that both title captions share:
// New Start is highlighted by Up, Continue by Down (only with a progress file),
// each dimmed by the other direction; Down is read second, so both held
// together leave Continue highlighted. After the confirm the captions only
// fade, and a quit request fades them further.
#pragma once

#include "play/Object.h"

#include <cstdint>

// caption.state becomes 1 (highlighted, alpha 255) or 0 (dimmed, alpha 50).
void UpdateTitleCaption(Object& caption, std::int32_t& alpha, bool highlightedByUp);
