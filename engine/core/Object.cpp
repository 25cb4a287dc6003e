/*
 * Keeps a per-thread chain of copy scopes through which handles are redirected from originals to
 * their copies, and builds the readable missing-reference error.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {
namespace {
thread_local CloneScope* activeScope = nullptr;
}

// Scopes nest by remembering the one before, so they must end in reverse order on the thread that
// created them.
CloneScope::CloneScope() : previous_(activeScope) { activeScope = this; }
CloneScope::~CloneScope() { activeScope = previous_; }

std::shared_ptr<Life> CloneScope::Remap(const std::shared_ptr<Life>& life) {
    // Outside a copy, handles keep sharing their original block. Inside nested scopes only the
    // innermost map is searched.
    if (activeScope == nullptr || !life) return life;
    const auto it = activeScope->map_.find(life.get());
    return it == activeScope->map_.end() ? life : it->second;
}

std::string Demangle(const char* typeName) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string readable = status == 0 && name ? name : typeName;
    std::free(name);
    return readable;
}

void ThrowMissingReference(const char* typeName) {
    const std::string readable = Demangle(typeName);
    throw MissingReferenceError("The object of type '" + readable +
                                "' has been destroyed or was never assigned, but you are still trying to access it.");
}

}  // namespace engine
