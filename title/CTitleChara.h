// The title's jumping copies of the player model. One CTitleChara, made by the
// group constructor, is the group: TitleScene owns it, its charas list owns
// every character on screen, and its own motion fields are never used. The
// characters are CTitleChara objects with empty lists. Main thread only.
//
// A character's state: 1 jumping in place, 0 hopping off sideways (newly
// thrown off), 3 flying into the camera once the menu was confirmed (final).
#pragma once

#include "play/Object.h"

#include <cstddef>
#include <memory>
#include <vector>

class CTitleChara : public Object {
public:
    static constexpr std::int32_t Hopping = 0;
    static constexpr std::int32_t Jumping = 1;
    static constexpr std::int32_t Flying = 3;
    static constexpr std::size_t throwOffLimit = 50;   // no throw-off once the list is longer

    CTitleChara();                                   // the group, with its first two characters
    CTitleChara(Vec3 position, std::int32_t state);  // one character
    ~CTitleChara() override = default;               // destroys every character in the list

    // One frame of motion for every character, in list order; characters thrown
    // off during the walk are appended and moved in the same walk. May set
    // Game.TitleLeaving.
    void Update();
    // Draws every character with the player model, whose opacity the scene set.
    void Draw() const;

    std::vector<std::unique_ptr<CTitleChara>> charas;  // in creation order; empty in a character
    float lift = 0.0f;    // vertical speed per frame, positive upwards
    float drift = 0.0f;   // x step per frame while hopping off

private:
    void Jump(CTitleChara& c);
    void Hop();
    void Fly();
};
