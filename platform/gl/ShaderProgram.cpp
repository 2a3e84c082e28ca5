/*
 * Turns a vertex and a fragment source into one linked GL program. Build compiles both stages
 * through CompileStage, which puts SourceHeader's lines in front, then links them and keeps the
 * program's id, where 0 stands for none. Use and Uniform work on that id, so they come after a
 * successful Build. Release has to be called while the context is current, since the destructor
 * deletes nothing.
 */
#include "platform/gl/ShaderProgram.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Compiles one stage; 0 (after logging why) when it does not compile.
GLuint CompileStage(GLenum stage, const char* source, const char* name)
{
    const GLuint shader = glCreateShader(stage);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // GL joins the two strings, so the version line comes first, as GLSL demands, without copying
    // the source.
    const char* const parts[2] = {ShaderProgram::SourceHeader(version), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, zeroed, so the message below prints as an empty string when the driver
    // gives no log.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "VIDEO: shader %s does not compile: %s\n", name, log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

const char* ShaderProgram::SourceHeader(const char* glVersion)
{
    static const char* const es = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    static const char* const core = "#version 330 core\n";
    // A null version string falls to the desktop header.
    return glVersion && std::strncmp(glVersion, "OpenGL ES", 9) == 0 ? es : core;
}

ShaderProgram::~ShaderProgram()
{
    // GL objects are released explicitly while the context is current (Release).
}

bool ShaderProgram::Build(const char* programName, const char* vertexSource, const char* fragmentSource)
{
    // Lets Build run again without leaking the previous program; after a failed rebuild the object
    // holds none.
    Release();
    name = programName;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, programName);
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, programName);
    if (vertex == 0 || fragment == 0) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The stages are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "VIDEO: shader %s does not link: %s\n", programName, log);
    glDeleteProgram(program);
    program = 0;
    return false;
}

void ShaderProgram::Release()
{
    if (program) glDeleteProgram(program);
    program = 0;
}

void ShaderProgram::Use() const
{
    glUseProgram(program);
}

GLint ShaderProgram::Uniform(const char* uniformName) const
{
    return glGetUniformLocation(program, uniformName);
}
