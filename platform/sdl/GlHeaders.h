// OpenGL 3.3 core entry points for the SDL backend. Mesa's and every glvnd
// libGL export the core functions directly, so the prototypes are enough and
// no loader is needed.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
