// OpenGL entry points for the shared renderer, which keeps to what OpenGL 3.3
// core and OpenGL ES 3.0 have in common. In the browser (emscripten) that is
// WebGL 2 through the ES 3.0 header; a build with VELORIN_GLES set compiles
// against the same header, to prove the renderer asks for nothing else. On the
// desktop, Mesa's and every glvnd libGL export the core functions directly, so
// the prototypes are enough and no loader is needed. Windows' opengl32.dll
// exports only OpenGL 1.1: there the rest are pointers loaded once the
// window's context exists (windows/GlFunctions.h).
#pragma once

#if defined(__EMSCRIPTEN__) || defined(VELORIN_GLES)
#include <GLES3/gl3.h>
#elif defined(_WIN32)
#include <windows.h>
#include "platform/gl/windows/GlFunctions.h"
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
