// One linked GLSL program with its uniform locations looked up by name.
// Sources are written once, in what GLSL 3.30 core and GLSL ES 3.00 share;
// the version line (and, for ES, the default precisions) is put in front at
// run time, as the current context asks. Owned by the renderer that draws
// with it; used on the thread holding the GL context.
#pragma once

#include "platform/gl/GlHeaders.h"

#include <string>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links the sources (without a version line); on failure logs
    // the compiler's message and returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Release();
    void Use() const;
    GLint Uniform(const char* name) const;
    bool Valid() const { return program != 0; }

    // The lines a source starts with, for a context whose GL_VERSION string is
    // this: "#version 300 es" and default precisions for OpenGL ES (and WebGL
    // 2, which reports itself as ES), "#version 330 core" otherwise.
    static const char* SourceHeader(const char* glVersion);

private:
    GLuint program = 0;
    std::string name;
};
