// Windows' opengl32.dll exports OpenGL 1.1 alone; every later function the
// renderer calls is a pointer, filled in by LoadGlFunctions once the window's
// context exists. The renderer's sources call them by their usual names.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The single list of functions to load, as pairs of pointer type and name. X is a macro supplied
// by the user of the list, so the same entries produce the declarations below and the definitions
// and lookups in GlFunctions.cpp. A new function needs an entry here and a matching #define
// further down: without the entry the velorin_ pointer does not exist, without the #define the
// usual name does not reach it. The last entry also ends in a backslash, so the blank line after
// it closes the macro and has to stay.
#define VELORIN_GL_FUNCTIONS(X) \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture) \
    X(PFNGLATTACHSHADERPROC, glAttachShader) \
    X(PFNGLBINDBUFFERPROC, glBindBuffer) \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer) \
    X(PFNGLBINDSAMPLERPROC, glBindSampler) \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray) \
    X(PFNGLBUFFERDATAPROC, glBufferData) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus) \
    X(PFNGLCOMPILESHADERPROC, glCompileShader) \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram) \
    X(PFNGLCREATESHADERPROC, glCreateShader) \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers) \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers) \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram) \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers) \
    X(PFNGLDELETESHADERPROC, glDeleteShader) \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D) \
    X(PFNGLGENBUFFERSPROC, glGenBuffers) \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers) \
    X(PFNGLGENSAMPLERSPROC, glGenSamplers) \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays) \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog) \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv) \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog) \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv) \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation) \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram) \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri) \
    X(PFNGLSHADERSOURCEPROC, glShaderSource) \
    X(PFNGLUNIFORM1FPROC, glUniform1f) \
    X(PFNGLUNIFORM1IPROC, glUniform1i) \
    X(PFNGLUNIFORM3FPROC, glUniform3f) \
    X(PFNGLUNIFORM4FPROC, glUniform4f) \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv) \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv) \
    X(PFNGLUSEPROGRAMPROC, glUseProgram) \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer) \

// Pasting with ## uses the name as written, before any renaming, so the entry for glUseProgram
// becomes: extern PFNGLUSEPROGRAMPROC velorin_glUseProgram; The semicolon belongs to the macro
// because the list puts nothing between its entries.
#define VELORIN_GL_DECLARE(type, name) extern type velorin_##name;
// The pointers start out null, so a listed function may be called only after LoadGlFunctions has
// filled them. The renaming defines follow the GL headers on purpose: placed ahead of them, they
// would rename the headers' own declarations too. From there on, a source that includes this
// header and writes glUseProgram(p) calls through velorin_glUseProgram. OpenGL 1.1 functions such
// as glDrawArrays or glBindTexture are not in the list, as the library exports them directly.
VELORIN_GL_FUNCTIONS(VELORIN_GL_DECLARE)
#undef VELORIN_GL_DECLARE

#define glActiveTexture velorin_glActiveTexture
#define glAttachShader velorin_glAttachShader
#define glBindBuffer velorin_glBindBuffer
#define glBindFramebuffer velorin_glBindFramebuffer
#define glBindSampler velorin_glBindSampler
#define glBindVertexArray velorin_glBindVertexArray
#define glBufferData velorin_glBufferData
#define glCheckFramebufferStatus velorin_glCheckFramebufferStatus
#define glCompileShader velorin_glCompileShader
#define glCreateProgram velorin_glCreateProgram
#define glCreateShader velorin_glCreateShader
#define glDeleteBuffers velorin_glDeleteBuffers
#define glDeleteFramebuffers velorin_glDeleteFramebuffers
#define glDeleteProgram velorin_glDeleteProgram
#define glDeleteSamplers velorin_glDeleteSamplers
#define glDeleteShader velorin_glDeleteShader
#define glDeleteVertexArrays velorin_glDeleteVertexArrays
#define glDisableVertexAttribArray velorin_glDisableVertexAttribArray
#define glDrawArraysInstanced velorin_glDrawArraysInstanced
#define glEnableVertexAttribArray velorin_glEnableVertexAttribArray
#define glFramebufferTexture2D velorin_glFramebufferTexture2D
#define glGenBuffers velorin_glGenBuffers
#define glGenFramebuffers velorin_glGenFramebuffers
#define glGenSamplers velorin_glGenSamplers
#define glGenVertexArrays velorin_glGenVertexArrays
#define glGetProgramInfoLog velorin_glGetProgramInfoLog
#define glGetProgramiv velorin_glGetProgramiv
#define glGetShaderInfoLog velorin_glGetShaderInfoLog
#define glGetShaderiv velorin_glGetShaderiv
#define glGetUniformLocation velorin_glGetUniformLocation
#define glLinkProgram velorin_glLinkProgram
#define glSamplerParameteri velorin_glSamplerParameteri
#define glShaderSource velorin_glShaderSource
#define glUniform1f velorin_glUniform1f
#define glUniform1i velorin_glUniform1i
#define glUniform3f velorin_glUniform3f
#define glUniform4f velorin_glUniform4f
#define glUniform4fv velorin_glUniform4fv
#define glUniformMatrix4fv velorin_glUniformMatrix4fv
#define glUseProgram velorin_glUseProgram
#define glVertexAttribDivisor velorin_glVertexAttribDivisor
#define glVertexAttribPointer velorin_glVertexAttribPointer

// Looks every function up through lookup (SDL_GL_GetProcAddress); false
// when one is missing, which a 3.3 context never lacks.
bool LoadGlFunctions(void* (*lookup)(const char* name));
