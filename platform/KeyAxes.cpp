#include "platform/KeyAxes.h"

void KeyAxes::Sample(unsigned down)
{
    if (down == sampled) return;
    sampled = down;
    // Numbered in table order, so of two keys that went down together the later one counts as newer.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!(down & (1u << i)))
            pressedOn[i] = 0;
        else if (pressedOn[i] == 0)
            pressedOn[i] = ++presses;
    }
}

// One axis: keys first .. first + 1 push it negative, first + 2 .. first + 3 positive.
int KeyAxes::Axis(int first) const
{
    int direction = 0;
    std::uint64_t newest = 0;
    for (int i = first; i < first + 4; ++i) {
        if (pressedOn[i] > newest) {
            newest = pressedOn[i];
            direction = i < first + 2 ? -1 : 1;
        }
    }
    return direction;
}

int KeyAxes::Directions() const
{
    int bits = 0;
    if (X() < 0) bits |= PadLeft;
    if (X() > 0) bits |= PadRight;
    if (Y() < 0) bits |= PadUp;
    if (Y() > 0) bits |= PadDown;
    return bits;
}
