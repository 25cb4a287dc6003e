// The pictures cameras draw into instead of the screen, by their texture's name: the renderer keeps
// one per camera that has a target texture and is live, and publishes it here each frame it draws it;
// the UI looks pictures up here before the sprite library, so an image named after the texture shows
// what the camera drew. A texture whose camera stopped drawing is withdrawn and freed.
// Each is RGBA, straight alpha (what the camera's clear colour leaves uncovered keeps that colour's
// alpha), mipmapped so that it can be shown smaller than drawn, rows bottom-up like every picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct RenderTextureView {
    unsigned texture = 0;  // GL texture name
    int width = 0, height = 0;
};

namespace RenderTexture {

// The texture published under that name, if a camera drew it.
std::optional<RenderTextureView> Find(std::string_view name);
void Publish(std::string name, RenderTextureView view);
void Withdraw(std::string_view name);

}  // namespace RenderTexture
}  // namespace engine
