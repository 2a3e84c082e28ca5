// How game pad 1's stick reads on every backend: a dead zone of about a
// quarter of the stick's travel reads exactly 0, past it the deflection starts
// again from 0 and reaches full (1000) at the rim; a stick past half way also
// sets the direction bits.
#pragma once

constexpr int stickFullDeflection = 1000;
constexpr int stickDirectionThreshold = 500;
// The usual dead zone of a game controller's left stick, as a share of its travel.
constexpr double stickDeadZone = 7849.0 / 32767.0;
// A trigger (or the right stick) pressed this far counts as input.
constexpr double triggerPressedShare = 8000.0 / 32767.0;

// A stick position (each axis -1..1, negative left / up) as the game reads it, -1000..1000.
void ReadStick(double fx, double fy, int* x, int* y);
