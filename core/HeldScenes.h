// What the record needs of the scenes it holds but cannot see into: the goal
// of the running scene, and the destruction of the play scene and free-play
// attempt held in Game. Declared here, beside the record, which knows those
// scenes only by name; defined in app/HeldScenes.cpp, where their types are
// known. Main thread only.
#pragma once

class CGoal;

// The goal of the running scene: the play scene's in playScene, free
// play's in freePlayScene; null in any other state or while that scene is not there.
CGoal* CurrentGoal();

// Destroys the play scene and the free-play attempt held in Game, if any. The
// pointers keep their values; the caller clears them.
void DestroyHeldScenes();
