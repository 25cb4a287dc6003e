/*
 * Maps texture names to the pictures published under them, in one table shared by the process. It
 * stores only the GL name and size and owns no texture, so whoever publishes must withdraw before
 * freeing.
 */
#include "engine/render/RenderTexture.h"

#include <map>

namespace engine::RenderTexture {
namespace {
std::map<std::string, RenderTextureView, std::less<>>& Published() {
    static std::map<std::string, RenderTextureView, std::less<>> published;
    return published;
}
}  // namespace

std::optional<RenderTextureView> Find(std::string_view name) {
    const auto it = Published().find(name);
    if (it == Published().end()) return std::nullopt;
    return it->second;
}

void Publish(std::string name, RenderTextureView view) { Published()[std::move(name)] = view; }

void Withdraw(std::string_view name) {
    if (const auto it = Published().find(name); it != Published().end()) Published().erase(it);
}

}  // namespace engine::RenderTexture
