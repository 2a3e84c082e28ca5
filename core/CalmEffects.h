// What calm effects change, in the drawing alone: a piece flying into the
// camera (a crashed piece, the title's characters once a choice is made)
// tumbles and jitters as it fills the screen, which flashes several times a
// second; with calm effects on it fades out as it comes near instead. (The
// all-stages-cleared screen's big jumping characters are drawn at half their
// size, afterplay/CClearChara.) The game itself runs the same with them on
// or off.
#pragma once

#include "platform/platform.h"

// The share of its opacity a model flying into the camera is drawn with: 1
// with calm effects off; with them on, 1 while the model is still as far as
// the play field, falling evenly to 0 as it comes within twice its reach.
float CalmFlightOpacity(Vec3 position, Vec3 camera);
