// The piece and its rail head as JSON, for the simulator's trace and the
// page's test hook: the same fields and the same digits in both, so their
// lines can be compared.
#pragma once

#include <string>

class CPlayer;

// Nine significant digits, so the same float reads back the same; null when
// it is not finite.
std::string JsonNumber(float value);
// {"x","y","z","state"}, or null without a piece.
std::string PlayerJson(const CPlayer* player);
// {"x","y","state","pieces"} of the piece's rail head, or null without one.
std::string RailHeadJson(const CPlayer* player);
