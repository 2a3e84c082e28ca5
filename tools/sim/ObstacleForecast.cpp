/*
 * Turns an obstacle field into discs, and a run of such disc lists into a byte string and back.
 * Encode and Decode go through the same fields in the same order by way of Put and Take, each list
 * preceded by its count, so a change to one needs the same change in the other.
 */
#include "tools/sim/ObstacleForecast.h"

#include "play/CObstacle.h"

#include <cstring>

namespace {

template <typename Value>
void Put(std::string& bytes, const Value& value)
{
    // The raw bytes carry no type or length, so Take must read with a type of the same size and
    // layout.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename Value>
bool Take(const std::string& bytes, std::size_t& at, Value& value)
{
    // The offset never passes the end, so the subtraction cannot wrap; a short read leaves both it
    // and the value untouched.
    if (bytes.size() - at < sizeof value) return false;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

}  // namespace

const std::vector<Disc>& ObstacleForecast::At(std::int64_t frame) const
{
    // With firstFrame 100, frame 103 is index 3; frame 99 wraps to a huge index, so at() throws.
    return frames.at(static_cast<std::size_t>(frame - firstFrame));
}

std::vector<Disc> ObstacleForecast::Field(const CObstacle& field, float pieceSize)
{
    std::vector<Disc> discs;
    discs.reserve(field.obstacles.size());
    for (const CObstacle* obstacle : field.obstacles)
        discs.push_back(Disc{obstacle->position.x, obstacle->position.y, obstacle->size + pieceSize});
    return discs;
}

std::string ObstacleForecast::Encode() const
{
    std::string bytes;
    Put(bytes, firstFrame);
    Put(bytes, startTouched);
    Put(bytes, static_cast<std::uint64_t>(frames.size()));
    for (const std::vector<Disc>& discs : frames) {
        Put(bytes, static_cast<std::uint32_t>(discs.size()));
        for (const Disc& disc : discs) {
            Put(bytes, disc.x);
            Put(bytes, disc.y);
            Put(bytes, disc.reach);
        }
    }
    return bytes;
}

std::optional<ObstacleForecast> ObstacleForecast::Decode(const std::string& bytes)
{
    ObstacleForecast forecast;
    std::size_t at = 0;
    std::uint64_t count = 0;
    if (!Take(bytes, at, forecast.firstFrame) || !Take(bytes, at, forecast.startTouched) || !Take(bytes, at, count))
        return std::nullopt;
    for (std::uint64_t frame = 0; frame < count; ++frame) {
        std::uint32_t obstacles = 0;
        if (!Take(bytes, at, obstacles)) return std::nullopt;
        std::vector<Disc> discs(obstacles);
        for (Disc& disc : discs)
            if (!Take(bytes, at, disc.x) || !Take(bytes, at, disc.y) || !Take(bytes, at, disc.reach))
                return std::nullopt;
        forecast.frames.push_back(std::move(discs));
    }
    // Leftover bytes fail the decode just as missing ones do.
    if (at != bytes.size()) return std::nullopt;
    return forecast;
}
