/*
 * Copies the game's values, random position and music state on construction and puts them back on
 * destruction.
 */
#include "app/GameAside.h"

#include "play/PlayScene.h"

GameAside::GameAside() : kept(Game), random(PlatformRandomPosition())
{
    // A play scene the game holds waits aside, untouched, for its return.
    Game.CurrentPlayScene = nullptr;
    for (const int track : Game.MusicTracks) musicPlaying.push_back(SoundIsPlaying(track) != 0);
}

GameAside::~GameAside()
{
    // The scene made meanwhile must go first: the assignment below overwrites the pointer with the
    // kept one, and it would leak.
    delete Game.CurrentPlayScene;
    static_cast<GameValues&>(Game) = kept;
    PlatformRestoreRandom(random);
    for (std::size_t i = 0; i < Game.MusicTracks.size(); ++i) {
        const bool playing = SoundIsPlaying(Game.MusicTracks[i]) != 0;
        if (playing && !musicPlaying[i]) SoundStop(Game.MusicTracks[i]);
        if (!playing && musicPlaying[i]) SoundPlay(Game.MusicTracks[i], PlayMode::Loop, true);
    }
}
