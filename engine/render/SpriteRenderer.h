// Shows a picture (a sprite of the sprite library, by name) on a quad in the world: in the object's
// local x-y plane, centred, visible from both sides, tinted by `color`. The picture keeps its aspect
// inside `size` (world units, before the object's scale) unless `preserveAspect` is off. An empty name
// shows nothing. Pictures are unlit but take fog and a touch of the shadows they lie in.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer : public Behaviour<SpriteRenderer> {
public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    Vec2 size{1, 1};
    bool preserveAspect = true;

    bool HasSprite() const { return !sprite.empty(); }
    void SetSprite(std::string name) { sprite = std::move(name); }
    void ClearSprite() { sprite.clear(); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
