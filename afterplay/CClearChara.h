// The two large copies of the player model that jump at the sides of the
// all-stages-cleared picture. One CClearChara, made by the group constructor,
// is the group: ClearScene owns it, its charas list owns the characters, and
// its own motion fields are not used. The characters are CClearChara objects
// with empty lists. Main thread only.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <memory>
#include <vector>

class CClearChara {
public:
    static constexpr std::int32_t Hidden = 0;
    static constexpr std::int32_t Jumping = 1;   // jumps and is drawn

    CClearChara();                   // the group, with its two characters
    explicit CClearChara(Vec3 at);   // one character, Jumping, at rest
    CClearChara(const CClearChara&) = delete;
    CClearChara& operator=(const CClearChara&) = delete;

    // One frame of every jumping character, in list order.
    void Update();
    // Draws every shown character with the player model, three times its size.
    void Draw() const;

    std::vector<std::unique_ptr<CClearChara>> charas;   // empty in a character
    Vec3 position{};
    Vec3 rotation{};                 // about x, y, z in radians
    std::int32_t state = Hidden;
    float lift = 0.0f;               // vertical speed per frame, positive upwards
};
