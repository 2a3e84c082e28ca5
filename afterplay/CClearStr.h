// A choice caption of the all-stages-cleared screen: a picture standing as a
// billboard at (0, height, 0), highlighted (alpha 255) or dimmed (alpha 50).
// Abstract: each concrete caption decides how Up and Down move the choice and
// which picture it shows. ClearScene owns both captions. Main thread only.
#pragma once

#include <cstdint>

class CClearStr {
public:
    CClearStr(std::int32_t alpha, float height, float size, std::int32_t selected);
    virtual ~CClearStr() = default;
    CClearStr(const CClearStr&) = delete;
    CClearStr& operator=(const CClearStr&) = delete;

    // One frame of menu input (key and stick levels, not presses) and fading.
    virtual void Update() = 0;
    // Draws the caption.
    virtual void Draw() = 0;

    std::int32_t alpha = 0;       // 255 highlighted, 50 dimmed; falls below 0 while fading
    float height = 0.0f;          // y of the billboard's centre; x and z are 0
    float size = 0.0f;            // billboard width in world units
    std::int32_t selected = 0;    // 1 while this caption is the highlighted choice

protected:
    // Once the choice is confirmed or quit is requested the caption only fades;
    // true when that happened this frame.
    bool Fade();
    void Highlight(bool on);
    // The caption's picture as a billboard, alpha-blended with `alpha`.
    void DrawImage(int image) const;
};
