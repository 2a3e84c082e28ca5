// velorin: the game in its window.
#include "app/GameFolders.h"
#include "app/desktop/GameLauncher.h"
#include "app/GameOptions.h"
#include "app/PlayerRecords.h"
#include "app/PlayerSettings.h"
#include "app/RecordsFile.h"
#include "app/SettingsFile.h"
#include "app/StagePackFile.h"
#include "core/GameState.h"
#include "platform/ProcessEnvironment.h"
#include "platform/SystemLanguage.h"
#include "play/StagesInPlay.h"

#include <cstdio>

int main(int argc, char** argv)
{
    UseStartingConsole();
    std::string error;
    const std::optional<GameOptions> options = GameOptions::Parse(ProgramArguments(argc, argv), error);
    if (!options) {
        std::fprintf(stderr, "velorin: %s\n%s", error.c_str(), GameOptions::Usage().c_str());
        return ExitBadArguments;
    }
    if (options->help) {
        std::fputs(GameOptions::Usage().c_str(), stdout);
        return ExitPlayed;
    }
    if (options->showVersion) {
        std::printf("%s\n", GameOptions::VersionLine().c_str());
        return ExitPlayed;
    }

    // A stage pack is read whole before anything starts: a broken one is
    // refused with a line per problem.
    if (!options->stagesFile.empty()) {
        std::vector<std::string> problems;
        std::shared_ptr<const StagePack> pack = ReadStagePackFile(options->stagesFile, problems);
        if (!pack) {
            for (const std::string& problem : problems) std::fprintf(stderr, "velorin: %s\n", problem.c_str());
            return ExitBadArguments;
        }
        PlayStagePack(std::move(pack));
    }

    // The data is looked for before any window opens, so a game without its
    // files says so in one line and leaves nothing behind.
    const GameFolderSearch search(FolderEnvironment::OfThisProcess(argv[0]));
    const std::optional<GameFolders> folders = search.Find();
    if (!folders) {
        std::fprintf(stderr, "velorin: %s\n", search.NotFoundMessage().c_str());
        return ExitNoData;
    }
    if (const std::string note = search.FallbackNote(*folders); !note.empty())
        std::fprintf(stderr, "velorin: warning: %s\n", note.c_str());
    Game.DataFolder = folders->data;
    Game.SaveFolder = folders->save;
    Game.TextLanguage = options->language.value_or(SystemLanguage());

    // The player's settings; a mistake in their file is said at once.
    KeptFiles kept(Game.SaveFolder, Game.DataFolder);
    if (!options->stagesFile.empty()) kept.AddInput(options->stagesFile, "the stage pack being played");
    if (!options->replayFile.empty()) kept.AddInput(options->replayFile, "the input record being replayed");
    SettingsFile settingsFile(SettingsFile::PathFor(SettingsEnvironment::OfThisProcess()), kept);
    PlayerSettings player(settingsFile, options->language);
    player.Load();

    // The player's records, beside the save; their problems are said at once too.
    RecordsFile recordsFile(RecordsFile::PathInPlay());
    PlayerRecords records(recordsFile);
    if (options->replayFile.empty()) records.Load();

    const int status = LaunchGame(*options, {}, error, &player, &records);
    // The game itself says why when it ends with a status of its own.
    if (status != ExitPlayed && !error.empty()) std::fprintf(stderr, "velorin: %s\n", error.c_str());
    return status;
}
