// A finger on the page read as game pad 1's stick and button, by the pad's
// own rules. A finger anchors a stick where it came down; its drag from there,
// measured against the canvas's shorter side and capped at the rim, goes
// through the shared dead zone (ReadStick), so a drag gives exactly what a
// pad's stick pushed as far would give. A short touch that barely moved is a
// tap: one press of the confirm button. Pure functions: the page's touch
// events are gathered by the browser side (velorin_touch.js).
#pragma once

// A drag of this share of the canvas's shorter side pushes the stick all the way.
constexpr double touchFullDragShare = 0.12;
// A touch lifted within this many milliseconds that strayed less than this
// share of the shorter side from where it came down is a tap.
constexpr double tapLongestMs = 250.0;
constexpr double tapFarthestShare = 0.02;

// The stick (-1000..1000, negative left / up) for a drag of (dx, dy) page
// pixels (y downwards) on a canvas whose shorter side is shorterSide pixels.
void TouchStick(double dx, double dy, double shorterSide, int* x, int* y);

// Whether a touch that lasted durationMs and strayed at most farthest pixels
// from where it came down is a tap.
bool IsTap(double durationMs, double farthest, double shorterSide);
