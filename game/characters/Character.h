// What the player and the bots share: the worn skin (replaced by ReveiveTargt, its body's contacts
// relayed back here), the fall-zone report to the game manager, running and standing poses with random
// variants, pinning or releasing the skin's puppet, and removal a few seconds after a fall. Most of the
// virtual operations are filled in by Player and Enemy; the push of a kick, for instance, is the bot's.
#pragma once

#include <functional>
#include <string>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleBurst.h"
#include "engine/sched/Sequence.h"
#include "game/characters/Skin.h"
#include "game/flow/CharacterContract.h"

namespace game {

class Character : public engine::Behaviour<Character>, public virtual CharacterContract {
public:
    // Seconds from FallToWater until a fallen character's object is removed.
    static constexpr float kRemoveAfterFall = 3.0f;

    engine::Ref<Skin> skin;
    // Strength of a kick this character receives: horizontal, and upward.
    float kickForce = 50;
    float kickUp = 120;
    // A bot has started to fall: the per-frame work of the character is skipped.
    bool inFalling = false;
    // The parent under which a received skin is placed.
    engine::Ref<engine::Transform> m_Target;
    // The kick effect the player shows; may be absent.
    engine::Ref<engine::ParticleBurst> m_KickParticles;
    // The skin name this character was built with (read by the game manager, written by the scene).
    std::string playerTypeName;
    // The run animation was started and not stopped since.
    bool IsRunning = false;

    // The transform of the skin's body, or nullptr without a skin or a body.
    engine::Transform* moveObject() const;
    // The skin's body; the skin must be present.
    engine::Rigidbody& rigidbodyTarget() const;

    // Fresh draws of the shared generator: a stand pose 1..9, a dance 1..4, a run 1..4.
    static int RandomPoseClip();
    static int RandomDanceClip();
    static int RandomRunClip();

    void OnDestroy() override;

    // Replaces the worn skin with a freshly made skin object.
    void ReveiveTargt(engine::GameObject& playerSkin) override;
    virtual void OnCollisionEnterEvent(const engine::Collision& collision);
    virtual void OnTriggerEnterEvent(engine::Collider& other);
    // The reaction to a kick from kickFromRigbody; nothing in the base.
    virtual void Kick(engine::Rigidbody& kickFromRigbody, float i_KickValue);
    virtual void StartMoving();
    void StopMoving() override;
    void FallToWater() override;
    void ResetPos() override;

    // Destroys the worn skin's object; `skin` then reads as absent.
    void UnInstall() override;
    // Both puppet weights to 1 (follow the animation, held to it) or 0 (limp).
    void DoPin(bool resetData);
    void ResetAnimTrigger() override;
    // A sequence that waits `time` game seconds, then calls `action` once.
    engine::Sequence Delay(float time, std::function<void()> action);

    // CharacterContract.
    engine::GameObject& CharacterObject() const override { return gameObject(); }
    RoleType SkinRoleType() const override { return skin ? skin->roleType : RoleType::Other; }
    const std::string& PlayerTypeName() const override { return playerTypeName; }
    engine::Transform* MoveObject() const override { return moveObject(); }

    static void Fields(engine::FieldList<Character>& f) {
        f("kickForce", &Character::kickForce);
        f("kickUp", &Character::kickUp);
        f("m_Target", &Character::m_Target);
        f("m_KickParticles", &Character::m_KickParticles);
        f("playerTypeName", &Character::playerTypeName);
    }

protected:
    // The animator of the worn skin, or nullptr.
    engine::Animator* SkinAnimator() const;

private:
    // Removes a fallen character's whole object ("InvokeDestory").
    void InvokeDestory();
    // Reports the character to the game manager when `other` is a fall zone.
    void CheckFallZone(const engine::GameObject& other);
};

}  // namespace game
