// One linked GLSL program with its uniform locations looked up by name.
// Owned by the renderer that draws with it; used on the thread holding the
// GL context.
#pragma once

#include "platform/sdl/GlHeaders.h"

#include <string>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the compiler's message and returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Release();
    void Use() const;
    GLint Uniform(const char* name) const;
    bool Valid() const { return program != 0; }

private:
    GLuint program = 0;
    std::string name;
};
