#include "play/StagesInPlay.h"

#include "core/GameState.h"

void PlayStagePack(std::shared_ptr<const StagePack> pack)
{
    Game.StagesInPlay = pack ? static_cast<std::int32_t>(pack->stages.size()) : stageCount;
    Game.ProgressFile = pack ? pack->ProgressFileName() : ProgressFileName;
    Game.Pack = std::move(pack);
}

std::vector<StageObstacle> StageRows(std::int32_t stage)
{
    std::vector<StageObstacle> rows;
    if (Game.Pack) {
        if (stage >= 0 && static_cast<std::size_t>(stage) < Game.Pack->stages.size())
            rows = Game.Pack->stages[static_cast<std::size_t>(stage)];
        return rows;
    }
    for (const StageObstacle& row : stageObstacleTable)
        if (row.stage == stage) rows.push_back(row);
    return rows;
}
