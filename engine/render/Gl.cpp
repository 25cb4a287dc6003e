/*
 * Defines one null function pointer for each entry in the header's macro list and fills them from
 * the driver of the current SDL context. LoadFunctions has to succeed before any GL call.
 */
#include "engine/render/Gl.h"

#include <SDL.h>

namespace engine::gl {

#define MATCHFALL_GL_DEFINE(type, name) type name = nullptr;
MATCHFALL_GL_FUNCTIONS(MATCHFALL_GL_DEFINE)
#undef MATCHFALL_GL_DEFINE

namespace {
bool loaded = false;
// The context the entry points were loaded for: another one (after SDL reloaded its GL library) needs
// its own.
SDL_GLContext loadedFor = nullptr;
}  // namespace

std::string LoadFunctions() {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!context) return "no GL context is current";
    if (loaded && context == loadedFor) return {};
    // Cleared first, so a load that fails for a new context leaves FunctionsLoaded false even if
    // an earlier context had succeeded.
    loaded = false;
    std::string missing;
#define MATCHFALL_GL_LOAD(type, name)                            \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    // Missing names are gathered instead of stopping at the first.
    MATCHFALL_GL_FUNCTIONS(MATCHFALL_GL_LOAD)
#undef MATCHFALL_GL_LOAD
    if (!missing.empty()) return "the GL driver lacks " + missing;
    loaded = true;
    loadedFor = context;
    return {};
}

void ForgetFunctions() {
    loaded = false;
    loadedFor = nullptr;
}

bool FunctionsLoaded() {
    return loaded;
}

bool ContextCurrent() {
    return loaded && SDL_GL_GetCurrentContext() != nullptr;
}

}  // namespace engine::gl
