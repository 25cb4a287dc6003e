// A linked GL shader program with its uniform locations looked up once by name. Compiling reports the
// driver's log with the program's name, so a broken shader says which one and where.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Mat4.h"
#include "engine/render/Shaders.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Returns an empty string, or the compile or link log.
    std::string Build(const shaders::Source& source);
    void Use() const;
    unsigned id() const { return program_; }

    void Set(const char* name, float v);
    void Set(const char* name, int v);
    void Set(const char* name, Vec2 v);
    void Set(const char* name, Vec3 v);
    void Set(const char* name, Vec4 v);
    void Set(const char* name, const Mat4& m);
    // Colour as an rgb vector, converted from display to linear values when asked.
    void SetColor(const char* name, Color c, bool linear);

private:
    int Location(const char* name);

    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
