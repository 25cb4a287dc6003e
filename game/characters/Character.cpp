/*
 * Ties a character to the skin it wears, which supplies the body, the animator and the puppet;
 * most methods that need one of these do nothing when it is absent. ReveiveTargt puts a skin on
 * and routes its body's contacts to this object, where CheckFallZone passes those with the fall
 * tag to the game manager. StartMoving and StopMoving keep IsRunning in step with the animator's
 * triggers.
 */
#include "game/characters/Character.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/flow/GameDefine.h"
#include "game/flow/GameManager.h"

namespace game {

engine::Transform* Character::moveObject() const {
    const engine::Ref<engine::Rigidbody> body = skin ? skin->getRigidbody() : nullptr;
    return body ? &body->transform() : nullptr;
}

engine::Rigidbody& Character::rigidbodyTarget() const {
    // Nothing is tested here, so both skin and body must exist; moveObject is the variant that
    // answers nullptr instead.
    return *skin->getRigidbody();
}

int Character::RandomPoseClip() {
    return engine::Random::Range(1, 10);
}
int Character::RandomDanceClip() {
    return engine::Random::Range(1, 5);
}
int Character::RandomRunClip() {
    return engine::Random::Range(1, 5);
}

engine::Animator* Character::SkinAnimator() const {
    return skin ? skin->animator() : nullptr;
}

void Character::OnDestroy() {
    StopAllCoroutines();
}

void Character::ReveiveTargt(engine::GameObject& playerSkin) {
    // The old skin is destroyed while `skin` still refers to it; the assignment below replaces
    // that handle.
    if (skin) world().Destroy(skin->gameObject());
    playerSkin.transform().SetParent(m_Target ? m_Target.Get() : &transform(), true);
    skin = playerSkin.GetComponent<Skin>();
    skin->InitEvent();

    // The relay outlives neither the skin nor this character, but a handle keeps a late report harmless.
    TriggerEvent& relay = skin->AddBodyEvent();
    const engine::Ref<Character> self(this);
    relay.OnCollisionEnterEvent = [self](const engine::Collision& collision) {
        if (self) self->OnCollisionEnterEvent(collision);
    };
    relay.OnTriggerEnterEvent = [self](engine::Collider& other) {
        if (self) self->OnTriggerEnterEvent(other);
    };
    // Zeroed after parenting, because a local position is measured from the new parent.
    playerSkin.transform().SetLocalPosition({});
}

void Character::CheckFallZone(const engine::GameObject& other) {
    if (!other.CompareTag(GameDefine::fallCheckTag)) return;
    if (GameManager::instance) GameManager::instance->OnCharacterFall(*this);
}

void Character::OnCollisionEnterEvent(const engine::Collision& collision) {
    if (collision.gameObject) CheckFallZone(*collision.gameObject);
}

void Character::OnTriggerEnterEvent(engine::Collider& other) {
    CheckFallZone(other.gameObject());
}

void Character::Kick(engine::Rigidbody& /*kickFromRigbody*/, float /*i_KickValue*/) {}

void Character::StartMoving() {
    // Repeated calls while running stop here, so the run is not triggered again and no new variant
    // is drawn.
    if (IsRunning) return;
    IsRunning = true;
    if (engine::Animator* anim = SkinAnimator()) {
        anim->ResetTrigger("IsStandPose");
        anim->SetTrigger("IsRun");
        anim->SetInteger("RunType", RandomRunClip());
    }
}

void Character::StopMoving() {
    IsRunning = false;
    if (engine::Animator* anim = SkinAnimator()) {
        // Clears a run request the animator has not used yet, which could otherwise start the run
        // after the stop. Unlike StartMoving there is no early return, so each call draws a new
        // pose.
        anim->ResetTrigger("IsRun");
        anim->SetTrigger("IsStandPose");
        anim->SetInteger("StandPoseType", RandomPoseClip());
    }
}

void Character::FallToWater() {
    StopMoving();
    Invoke("InvokeDestory", kRemoveAfterFall, [this] { InvokeDestory(); });
}

void Character::InvokeDestory() {
    world().Destroy(gameObject());
}

void Character::ResetPos() {
    if (engine::Transform* body = moveObject()) {
        body->SetLocalPosition({});
        body->SetRotation(engine::Quat::Identity());
    }
    if (skin) {
        skin->transform().SetLocalPosition({});
        skin->transform().SetRotation(engine::Quat::Identity());
    }
}

void Character::UnInstall() {
    if (skin) world().Destroy(skin->gameObject());
}

void Character::DoPin(bool resetData) {
    if (!skin || !skin->puppet) return;
    // A limp ragdoll needs its bodies in the physics world.
    if (!resetData) skin->WakePuppet();
    const float weight = resetData ? 1.0f : 0.0f;
    skin->puppet->muscleWeight = weight;
    skin->puppet->pinWeight = weight;
}

void Character::ResetAnimTrigger() {
    if (skin) skin->ResetAnimTrigger();
}

engine::Sequence Character::Delay(float time, std::function<void()> action) {
    // Both parameters are taken by value and live in the coroutine's frame, so they outlast the
    // caller during the wait. `action` must not be empty, since calling an empty std::function
    // throws.
    co_await engine::WaitForSeconds(time);
    action();
}

}  // namespace game
