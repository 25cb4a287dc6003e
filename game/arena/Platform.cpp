/*
 * Switches a platform between being held still and being handed to physics, and tests whether a
 * point rests on it. Initlialize must run first: it looks up the parts and records the start
 * position that a later reset returns to. FallIfNotTarget and ResetIfNotTarget both go by the flag
 * stored in SetImage, so it must stay unchanged between them for the platforms that fell to be the
 * ones raised.
 */
#include "game/arena/Platform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/GameDefine.h"

namespace game {

namespace {
constexpr const char* kImageChild = "Platform Image";
constexpr float kRiseDepth = 1.0f;
constexpr float kRiseSeconds = 1.0f;
}  // namespace

void Platform::Awake() { gameObject().SetTag(GameDefine::PlatformTag); }

void Platform::FindParts() {
    if (engine::Transform* image = transform().Find(kImageChild))
        m_PlatformImage = image->gameObject().GetComponent<engine::SpriteRenderer>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Collider = GetComponent<engine::Collider>();
}

void Platform::Freeze() {
    // Supports reads this same flag, so a frozen platform counts as support again at once, even
    // while it is still rising.
    m_Rigidbody->SetKinematic(true);
    m_Rigidbody->SetUseGravity(false);
    // A platform fished out of the water must not carry its old fall into the next release.
    m_Rigidbody->SetVelocity({});
    m_Rigidbody->SetAngularVelocity({});
}

void Platform::Initlialize(engine::Vec3 localPos) {
    FindParts();
    m_Collider->SetEnabled(true);
    Freeze();
    gameObject().SetActive(true);
    transform().SetLocalPosition(localPos);
    transform().SetRotation(engine::Quat::Identity());
    startLocalPos = localPos;
}

bool Platform::IsImageBoard() const { return m_PlatformImage && m_PlatformImage->HasSprite(); }

void Platform::SetImage(engine::SpriteRef i_Image, bool i_IsTarget) {
    m_PlatformImage->SetSprite(i_Image ? i_Image->name : std::string());
    IsTarget = i_IsTarget;
}

void Platform::ResetImage() { m_PlatformImage->ClearSprite(); }

bool Platform::Supports(engine::Vec3 point, float below) const {
    if (!m_Rigidbody || !m_Rigidbody->isKinematic() || !m_Collider || !gameObject().activeInHierarchy()) return false;
    const engine::Transform& place = transform();
    const engine::ColliderShape shape = m_Collider->Shape(place.lossyScale());
    // Undoes the platform's position and turn, so the edges can be compared axis by axis. With a
    // half height of 0.5 and `below` 0.2, a local y of 0.3 or more passes, with no upper limit.
    const engine::Vec3 local = place.rotation().Conjugate() * (point - place.position()) - shape.center;
    return std::abs(local.x) <= shape.halfExtents.x && std::abs(local.z) <= shape.halfExtents.z &&
           local.y >= shape.halfExtents.y - below;
}

void Platform::FallIfNotTarget() {
    if (IsTarget) return;
    m_Rigidbody->SetKinematic(false);
    m_Rigidbody->SetUseGravity(true);
}

void Platform::ResetIfNotTarget(std::function<void()> overFall) {
    if (IsTarget) return;
    // Physics has to let go before the tween drives the height: from a start y of 2, the platform
    // is put at 1 and climbs back to 2.
    Freeze();
    transform().SetLocalPosition(startLocalPos - engine::Vec3(0, kRiseDepth, 0));
    transform().SetRotation(engine::Quat::Identity());
    engine::Tween rise = world().tweens().LocalMoveY(transform(), startLocalPos.y, kRiseSeconds);
    if (overFall) rise.OnComplete(std::move(overFall));
}

}  // namespace game
