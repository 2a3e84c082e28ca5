// The numbers of the scene switcher's states, the values SceneState takes: a
// create state builds its scene and moves on to the scene's own state the next
// frame; a scene leaves by writing the number of the state that follows it.
// loading -> create title -> title -> create intro -> intro -> create play ->
// play -> create cleared -> cleared -> (create free play -> free play ->)
// create title; title, play, cleared and free play lead to closing on a quit.
#pragma once

#include <cstdint>

constexpr std::int32_t loadingScene = 0;
constexpr std::int32_t createTitleScene = 1;
constexpr std::int32_t titleScene = 2;
constexpr std::int32_t createIntroScene = 3;
constexpr std::int32_t introScene = 4;
constexpr std::int32_t createPlayScene = 5;
constexpr std::int32_t playScene = 6;
constexpr std::int32_t createClearedScene = 7;   // the all-stages-cleared scene
constexpr std::int32_t clearedScene = 8;
constexpr std::int32_t createFreePlayScene = 9;
constexpr std::int32_t freePlayScene = 10;
constexpr std::int32_t closingScene = 11;        // the staff screen, then the progress is saved and the game ends
