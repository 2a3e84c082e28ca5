/*
 * Answers what is being played by looking at Game.Pack on every call and keeping no copy of the
 * choice. A pack set there replaces the built-in stages entirely, and the two are never mixed.
 * Number, progress file and rows therefore switch together as soon as the pack does.
 */
#include "play/StagesInPlay.h"

#include "core/GameState.h"

void PlayStagePack(std::shared_ptr<const StagePack> pack)
{
    // The game shares ownership, so the pack lives on after the caller lets go of it; the game's
    // share in the pack played before is dropped here.
    Game.Pack = std::move(pack);
}

std::int32_t StageCountInPlay()
{
    return Game.Pack ? static_cast<std::int32_t>(Game.Pack->stages.size()) : stageCount;
}

std::string ProgressFileInPlay()
{
    return Game.Pack ? Game.Pack->ProgressFileName() : ProgressFileName;
}

// Returns a copy, so the caller's rows stay valid when another pack is chosen later.
std::vector<StageObstacle> StageRows(std::int32_t stage)
{
    std::vector<StageObstacle> rows;
    if (Game.Pack) {
        if (stage >= 0 && static_cast<std::size_t>(stage) < Game.Pack->stages.size())
            rows = Game.Pack->stages[static_cast<std::size_t>(stage)];
        // Returns even when nothing was found, so a pack of 5 stages asked for stage 7 gives no
        // rows instead of the built-in stage 7.
        return rows;
    }
    // Goes through the whole table, which keeps the rows in table order; a number outside 0..29,
    // such as -1 or 30, matches no row and gives an empty list.
    for (const StageObstacle& row : stageObstacleTable)
        if (row.stage == stage) rows.push_back(row);
    return rows;
}
