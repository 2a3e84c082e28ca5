// The real backend: an SDL2 window drawn with OpenGL, SDL_mixer sound, SDL_ttf
// text, keyboard, game controller and mouse. Chosen by the game's entry point.
#pragma once

#include "platform/PlatformBackend.h"

#include <memory>

std::unique_ptr<PlatformBackend> CreateSdlBackend();
