// One character model made from a skin template: the animator and, on the animator's object, the main
// body with its capsule; the active-ragdoll puppet below the root, the limb body that kicks push, and the
// renderers. It binds those references afresh from its own tree (a copy must drive its own parts), adds
// the contact relays, and offers the small layer, mass and animation helpers the characters and the
// shop preview use. A skin's name is the name of its template object ("Skin_Good_0").
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/TriggerEvent.h"
#include "game/flow/CharacterContract.h"

namespace game {

class Skin : public engine::Behaviour<Skin>, public SkinContract {
public:
    RoleType roleType = RoleType::Other;
    engine::Ref<engine::Animator> m_Animator;
    // Main body and collider, on the animator's object.
    engine::Ref<engine::Rigidbody> m_Body;
    engine::Ref<engine::CapsuleCollider> m_Collider;
    engine::Ref<engine::ActiveRagdoll> puppet;
    // The model's drawn rigs; the first one's bounds tell where the model is drawn (a limp ragdoll's
    // place, since the model is drawn where its ragdoll is).
    std::vector<engine::Ref<engine::HumanoidRig>> m_Renderers;
    // The ragdoll body that kicks push.
    engine::Ref<engine::Rigidbody> m_KickBody;
    // Number of the run state PlayMove plays.
    int runId = 1;

    engine::Animator* animator() const { return m_Animator.Get(); }
    engine::Ref<engine::Rigidbody> getRigidbody() const { return m_Body; }
    // The animated model's transform.
    engine::Transform* getMoveTarget() const;
    const std::vector<engine::Ref<engine::HumanoidRig>>& Renderers() const { return m_Renderers; }
    engine::Ref<engine::CapsuleCollider> getCollider() const { return m_Collider; }
    engine::Ref<engine::Rigidbody> getKickBody() const { return m_KickBody; }

    // Reference binding: each reference the template set is found again in this skin's own tree.
    void InitEvent() { BindReferences(); }
    void SetRefsEdior() { BindReferences(); }
    // The contact relay on the animator's object (on the kick body's object), added when missing.
    TriggerEvent& AddBodyEvent();
    TriggerEvent& AddKickTriggerEvent();

    // Stops every active body of the skin.
    void SetAllRigbody();
    // Binds the references, then takes the main body out of physics' hands.
    void SetKinematic();
    // Makes the main body's collider a trigger, when it has one.
    void SetBodyTrigger();
    // The mass of every active body of the puppet (of every body, inactive ones too, when asked).
    void SetPuppetObjMass(float mass, bool includeInactive = false);

    // Only the main body's object goes to the layer.
    void SetPlayerLayer(int layer);
    // Every object of the skin, inactive ones too.
    void SetLayer(int layerId);

    // A fully pinned puppet shows nothing but the animation, so it rests outside the physics world while
    // the model is drawn as animated; waking, its bodies take the animated pose at rest. Simulating 35
    // pinned ragdolls would cost four times the rest of the game.
    void SleepPuppet();
    void WakePuppet();
    bool PuppetAwake() const;

    // The player's skin carries no ragdoll: for the role Player the puppet object is destroyed and the
    // main body goes to layer 0. Other roles keep theirs.
    virtual void SetPlayerPuppet();
    // The puppet's muscles, in the puppet's order.
    const std::vector<engine::Muscle>& BuildFuc() const;
    // Muscle i of this puppet takes the mass of muscles[i]'s body (lists in the same order).
    void SetMuscleWidth(const std::vector<engine::Muscle>& muscles);

    // Resets "IsRun", "IsDance", "IsStand", "IsStandPose" and "Shoot", then ends replay mode.
    void ResetAnimTrigger();
    // A random dance 1..4, after resetting the other triggers (the shop preview).
    void PlayDanceRandom();
    // Plays "Run <runId>".
    void PlayMove();
    // Draws the next runId (1..6) and plays a random "Pose <1..10>".
    void StopMove();
    // The name of the first clip of the animator's controller.
    std::string GetCurrentAnimName() const;

    // SkinContract.
    void SetRoleType(RoleType role) override { roleType = role; }

    static void Fields(engine::FieldList<Skin>& f) {
        f("roleType", &Skin::roleType);
        f("m_Animator", &Skin::m_Animator);
        f("m_Body", &Skin::m_Body);
        f("m_Collider", &Skin::m_Collider);
        f("puppet", &Skin::puppet);
        f("m_Renderers", &Skin::m_Renderers);
        f("m_KickBody", &Skin::m_KickBody);
        f("runId", &Skin::runId);
    }

private:
    void BindReferences();
    static TriggerEvent& RelayOn(engine::GameObject& object);
};

}  // namespace game

template <>
struct engine::EnumNames<game::RoleType> {
    static constexpr std::pair<game::RoleType, std::string_view> values[] = {
        {game::RoleType::Other, "Other"},
        {game::RoleType::Player, "Player"},
        {game::RoleType::Enemy, "Enemy"}};
};
