// What the obstacles of the stage in play will do while the piece waits at
// its start: where each stands and how far it reaches as each frame leaves
// it, and the first frame on which one would touch the waiting piece. The
// rail head is never tested against obstacles and the stroke takes nothing
// from the random generators, so the obstacles move the same whatever is
// drawn, until the ride freezes them: the forecast made in a copy of the game
// that draws nothing holds for every stroke.
#pragma once

#include "tools/sim/StrokePlanner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CObstacle;

class ObstacleForecast {
public:
    std::int64_t firstFrame = 0;               // the frame clock of frames[0]
    std::vector<std::vector<Disc>> frames;     // the obstacles as each frame leaves them
    std::int64_t startTouched = -1;            // the first frame the waiting piece is touched; -1: none

    // One past the last frame forecast.
    std::int64_t EndFrame() const { return firstFrame + static_cast<std::int64_t>(frames.size()); }
    // The obstacles as frame `frame` leaves them; frame must lie within the forecast.
    const std::vector<Disc>& At(std::int64_t frame) const;

    // The obstacle field as it stands, each obstacle reaching its size plus the piece's.
    static std::vector<Disc> Field(const CObstacle& field, float pieceSize);

    // Exact, binary: the floats cross the pipe bit for bit.
    std::string Encode() const;
    static std::optional<ObstacleForecast> Decode(const std::string& bytes);
};
