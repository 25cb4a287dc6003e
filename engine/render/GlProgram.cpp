/*
 * Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
 * name. Build has to succeed first, and Use must come before the setters, because glUniform calls
 * write to whichever program is current, not to the one whose location was looked up.
 */
#include "engine/render/GlProgram.h"

#include <cmath>
#include <vector>

#include "engine/render/Gl.h"

namespace engine {
using namespace gl;

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so a log length of 0 still gives a terminated, empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, const char* programName, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string("the ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
                programName + "' does not compile: " + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    // glDeleteProgram needs a current context and loaded entry points; once they are gone the id
    // is just dropped.
    if (program_ && ContextCurrent()) glDeleteProgram(program_);
}

std::string GlProgram::Build(const shaders::Source& source) {
    std::string error;
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, source.name, error);
    if (!vs) return error;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, source.name, error);
    if (!fs) {
        glDeleteShader(vs);
        return error;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, length, nullptr, text.data());
        glDeleteProgram(program_);
        // Back to 0, so the destructor does not delete the same program twice.
        program_ = 0;
        return std::string("the program '") + source.name + "' does not link: " + text.data();
    }
    return {};
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Location(const char* name) {
    const auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(program_, name);
    // A name the program lacks gives -1, which is cached too; GL ignores writes to location -1, so
    // setting such a uniform does nothing.
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, float v) {
    glUniform1f(Location(name), v);
}
void GlProgram::Set(const char* name, int v) {
    glUniform1i(Location(name), v);
}
void GlProgram::Set(const char* name, Vec2 v) {
    glUniform2f(Location(name), v.x, v.y);
}
void GlProgram::Set(const char* name, Vec3 v) {
    glUniform3f(Location(name), v.x, v.y, v.z);
}
void GlProgram::Set(const char* name, Vec4 v) {
    glUniform4f(Location(name), v.x, v.y, v.z, v.w);
}
void GlProgram::Set(const char* name, const Mat4& m) {
    // GL_FALSE means no transposing: Mat4 is already stored by columns.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.m);
}

void GlProgram::SetColor(const char* name, Color c, bool linear) {
    if (linear) {
        // Negative channels are raised to 0 first, since a negative base with exponent 2.2 gives
        // NaN. A display value of 0.5 becomes about 0.218.
        c.r = std::pow(std::max(c.r, 0.0f), 2.2f);
        c.g = std::pow(std::max(c.g, 0.0f), 2.2f);
        c.b = std::pow(std::max(c.b, 0.0f), 2.2f);
    }
    glUniform3f(Location(name), c.r, c.g, c.b);
}

}  // namespace engine
