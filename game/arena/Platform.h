// One square platform of the arena: a rigid body that is either frozen in place (kinematic, no gravity)
// or released to fall into the water, and a child "Platform Image" whose picture renderer shows the
// picture dealt to it. Whether it carries the round's target is a flag of its own, kept when the
// picture is cleared, so that the next round's rise knows which platforms fell.
#pragma once

#include <functional>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Assets.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Platform : public engine::Behaviour<Platform> {
public:
    // Found by Initlialize: the renderer of the child "Platform Image", the platform's own body and collider.
    engine::Ref<engine::SpriteRenderer> m_PlatformImage;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::Collider> m_Collider;
    // Carries the target picture in the current round.
    bool IsTarget = false;
    // The position under its parent it was last placed at.
    engine::Vec3 startLocalPos;

    void Awake() override;

    // A frozen, active platform at localPos under its parent, level, remembering localPos as its start.
    void Initlialize(engine::Vec3 localPos);
    bool IsImageBoard() const;
    // Whether something at `point` rests on this platform: inside its edges, no lower than `below` under
    // its top, while it stands frozen (not released to fall).
    bool Supports(engine::Vec3 point, float below) const;
    void SetImage(engine::SpriteRef i_Image, bool i_IsTarget);
    void ResetImage();
    // A non-target platform is released to the physics world; a target one is left alone.
    void FallIfNotTarget();
    // A non-target platform is frozen 1 unit below its start and rises to it over 1 s, then overFall
    // runs (when given). A target platform is not touched and overFall never runs.
    void ResetIfNotTarget(std::function<void()> overFall);

    static void Fields(engine::FieldList<Platform>& f) { f("IsTarget", &Platform::IsTarget); }

private:
    void FindParts();
    void Freeze();
};

}  // namespace game
