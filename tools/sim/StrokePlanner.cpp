#include "tools/sim/StrokePlanner.h"

#include "play/CRail.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

// The grid the search runs on: 10 units apart, kept 10 units inside the
// field's bounds (x -500..500, y -280..280) so the head is never clamped.
constexpr float gridStep = 10.0f;
constexpr float gridLeft = -490.0f;
constexpr float gridBottom = -270.0f;
constexpr int gridColumns = 99;
constexpr int gridRows = 55;
// Half a diagonal step: a point with this much more clearance than needed
// keeps every step from it clear.
constexpr float stepReach = 7.08f;
constexpr float goalZoneShrink = 30.0f;      // the zone is the goal's box less 30 on x and y
constexpr float pieceHalf = 1.0f;            // a piece's box is its position +- 1
constexpr float fullSpeed = 3.0f;            // units per frame per axis at full deflection
constexpr int fullDeflection = 1000;
constexpr float fieldHalfWidth = 500.0f;
constexpr float fieldHalfHeight = 280.0f;

bool Overlaps(float centre, float half, float point, float pointHalf)
{
    return centre + half > point - pointHalf && point + pointHalf > centre - half;
}

float DistanceToSegment(float px, float py, Vec3 from, Vec3 to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0) t = std::clamp(((px - from.x) * dx + (py - from.y) * dy) / length2, 0.0, 1.0);
    const double cx = from.x + t * dx - px;
    const double cy = from.y + t * dy - py;
    return static_cast<float>(std::sqrt(cx * cx + cy * cy));
}

Vec3 GridPoint(int column, int row)
{
    return Vec3{gridLeft + gridStep * static_cast<float>(column), gridBottom + gridStep * static_cast<float>(row), 0.0f};
}

int NearestColumn(float x)
{
    return std::clamp(static_cast<int>(std::lround((x - gridLeft) / gridStep)), 0, gridColumns - 1);
}

int NearestRow(float y)
{
    return std::clamp(static_cast<int>(std::lround((y - gridBottom) / gridStep)), 0, gridRows - 1);
}

int StickFor(float perFrame)
{
    const long value = std::lround(static_cast<double>(perFrame) * stickScale);
    return static_cast<int>(std::clamp<long>(value, -fullDeflection, fullDeflection));
}

}  // namespace

// ---------------------------------------------------------------- goal zone

GoalZone GoalZone::OfGoal(Vec3 position, Vec3 extent)
{
    return GoalZone{position, Vec3{extent.x - goalZoneShrink, extent.y - goalZoneShrink, extent.z}};
}

bool GoalZone::Holds(Vec3 piece) const
{
    return Overlaps(centre.x, half.x, piece.x, pieceHalf) && Overlaps(centre.y, half.y, piece.y, pieceHalf) &&
           Overlaps(centre.z, half.z, piece.z, pieceHalf);
}

// ---------------------------------------------------------------- planning

StrokePlanner::StrokePlanner(GoalZone zone, Vec3 start)
    : zone(zone), start(start)
{
}

std::optional<Stroke> StrokePlanner::Plan(const std::vector<Disc>& discs, float margin) const
{
    // 1. How far each grid point stands from the nearest disc's edge.
    std::vector<float> clearance(gridColumns * gridRows, std::numeric_limits<float>::infinity());
    for (int row = 0; row < gridRows; ++row) {
        for (int column = 0; column < gridColumns; ++column) {
            const Vec3 point = GridPoint(column, row);
            float& nearest = clearance[row * gridColumns + column];
            for (const Disc& disc : discs)
                nearest = std::min(nearest, std::hypot(point.x - disc.x, point.y - disc.y) - disc.reach);
        }
    }

    // 2. Breadth-first from the start's grid point to the goal's over the eight
    //    neighbours: a diagonal step takes no more frames than a straight one.
    const int first = NearestRow(start.y) * gridColumns + NearestColumn(start.x);
    const int last = NearestRow(zone.centre.y) * gridColumns + NearestColumn(zone.centre.x);
    std::vector<int> from(clearance.size(), -1);
    std::deque<int> open{first};
    from[first] = first;
    while (!open.empty() && from[last] < 0) {
        const int node = open.front();
        open.pop_front();
        const int column = node % gridColumns;
        const int row = node / gridColumns;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx;
                const int r = row + dy;
                if ((dx == 0 && dy == 0) || c < 0 || r < 0 || c >= gridColumns || r >= gridRows) continue;
                const int next = r * gridColumns + c;
                if (from[next] >= 0 || clearance[next] < margin) continue;
                const bool roomy = clearance[node] >= margin + stepReach && clearance[next] >= margin + stepReach;
                if (!roomy && !SegmentClear(GridPoint(column, row), GridPoint(c, r), discs, margin)) continue;
                from[next] = node;
                open.push_back(next);
            }
        }
    }
    if (from[last] < 0) return std::nullopt;

    std::vector<Vec3> path;
    for (int node = last; node != first; node = from[node])
        path.push_back(GridPoint(node % gridColumns, node / gridColumns));
    path.push_back(start);
    std::reverse(path.begin(), path.end());
    path.back() = zone.centre;

    // 3. Straighten: from each corner, go straight to the farthest point of the
    //    path that can be reached in the clear.
    std::vector<Vec3> waypoints;
    for (std::size_t at = 0; at + 1 < path.size();) {
        std::size_t reach = path.size() - 1;
        while (reach > at + 1 && !SegmentClear(path[at], path[reach], discs, margin)) --reach;
        waypoints.push_back(path[reach]);
        at = reach;
    }

    // 4. The stroke as the game will lay it; rounding the stick values moves
    //    the pieces by a fraction of a unit, so check them once more.
    Stroke stroke = Steer(waypoints);
    if (stroke.pieces.empty() || !zone.Holds(stroke.pieces.back())) return std::nullopt;
    if (Clearance(stroke.pieces, discs) < margin - 1.0f) return std::nullopt;
    return stroke;
}

Stroke StrokePlanner::Steer(const std::vector<Vec3>& waypoints) const
{
    Stroke stroke;
    Vec3 head = start;
    for (const Vec3& target : waypoints) {
        const float dx = target.x - head.x;
        const float dy = target.y - head.y;
        const auto frames = static_cast<std::int64_t>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / fullSpeed));
        if (frames <= 0) continue;
        const int stickX = StickFor(dx / static_cast<float>(frames));
        const int stickY = StickFor(-dy / static_cast<float>(frames));
        if (stickX == 0 && stickY == 0) continue;
        StickRun run{0, stickX, stickY};
        for (std::int64_t frame = 0; frame < frames; ++frame) {
            // The head's own steps: clamp to the field, then move by the stick.
            head.x = std::clamp(head.x, -fieldHalfWidth, fieldHalfWidth);
            head.y = std::clamp(head.y, -fieldHalfHeight, fieldHalfHeight);
            head.x += static_cast<float>(stickX) / stickScale;
            head.y -= static_cast<float>(stickY) / stickScale;
            head.z = 0.0f;
            stroke.pieces.push_back(head);
            ++run.frames;
            if (zone.Holds(head)) {
                stroke.runs.push_back(run);
                return stroke;
            }
        }
        stroke.runs.push_back(run);
    }
    return stroke;
}

float StrokePlanner::Clearance(const std::vector<Vec3>& pieces, const std::vector<Disc>& discs)
{
    float nearest = std::numeric_limits<float>::infinity();
    for (const Vec3& piece : pieces)
        for (const Disc& disc : discs)
            nearest = std::min(nearest, std::hypot(piece.x - disc.x, piece.y - disc.y) - disc.reach);
    return nearest;
}

bool StrokePlanner::SegmentClear(Vec3 from, Vec3 to, const std::vector<Disc>& discs, float margin) const
{
    for (const Disc& disc : discs)
        if (DistanceToSegment(disc.x, disc.y, from, to) < disc.reach + margin) return false;
    return true;
}
