#include "engine/render/Gl.h"

#include <SDL.h>

namespace engine::gl {

#define MATCHFALL_GL_DEFINE(type, name) type name = nullptr;
MATCHFALL_GL_FUNCTIONS(MATCHFALL_GL_DEFINE)
#undef MATCHFALL_GL_DEFINE

namespace {
bool loaded = false;
}

std::string LoadFunctions() {
    if (loaded) return {};
    if (!SDL_GL_GetCurrentContext()) return "no GL context is current";
    std::string missing;
#define MATCHFALL_GL_LOAD(type, name)                            \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    MATCHFALL_GL_FUNCTIONS(MATCHFALL_GL_LOAD)
#undef MATCHFALL_GL_LOAD
    if (!missing.empty()) return "the GL driver lacks " + missing;
    loaded = true;
    return {};
}

bool FunctionsLoaded() {
    return loaded;
}

bool ContextCurrent() {
    return loaded && SDL_GL_GetCurrentContext() != nullptr;
}

}  // namespace engine::gl
