/*
 * Builds JSON objects by joining strings, writing null for a missing object or a number JSON
 * cannot hold, so the result still parses.
 */
#include "play/PlayJson.h"

#include "play/CPlayer.h"
#include "play/CRail.h"

#include <cmath>
#include <cstdio>

std::string JsonNumber(float value)
{
    // JSON has no spelling for infinity or NaN, which snprintf would write as inf or nan.
    if (!std::isfinite(value)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string PlayerJson(const CPlayer* player)
{
    if (!player) return "null";
    return "{\"x\":" + JsonNumber(player->position.x) + ",\"y\":" + JsonNumber(player->position.y) +
           ",\"z\":" + JsonNumber(player->position.z) + ",\"state\":" + std::to_string(player->state) + "}";
}

std::string RailHeadJson(const CPlayer* player)
{
    if (!player || !player->rail) return "null";
    const CRail& head = *player->rail;
    return "{\"x\":" + JsonNumber(head.position.x) + ",\"y\":" + JsonNumber(head.position.y) +
           ",\"state\":" + std::to_string(head.state) + ",\"pieces\":" + std::to_string(head.pieces.size()) + "}";
}
