/*
 * Assembles the model in one pass that both waking and Skin's reference binding can ask for;
 * whichever comes first does the work, and later calls return at once. The rig is built before the
 * ragdoll, which takes its shape from it.
 */
#include "game/characters/SkinModel.h"

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/characters/CharacterLibrary.h"
#include "game/characters/Skin.h"

namespace game {

void SkinModel::Awake() {
    EnsureBuilt();
}

bool SkinModel::EnsureBuilt() {
    if (built_) return true;
    const engine::Ref<Skin> skin = GetComponent<Skin>();
    const engine::Ref<engine::HumanoidRig> rig =
        gameObject().GetComponentInChildren<engine::HumanoidRig>(true);
    const engine::Ref<engine::Animator> animator =
        gameObject().GetComponentInChildren<engine::Animator>(true);
    // Parts and data are checked before anything is changed, so a failed call leaves the model
    // unbuilt and a later call can try again.
    if (!skin || !rig || !animator) {
        engine::Log::Error("SkinModel on '" + gameObject().name() +
                           "': the skin needs a Skin, a HumanoidRig and an Animator");
        return false;
    }
    const engine::AnimationSet* animations = CharacterLibrary::Animations();
    const engine::RigLook* dress = CharacterLibrary::Look(look);
    if (!animations || !dress) return false;

    rig->Build(animations->rig, *dress);
    animator->SetController(animations->controller);
    // The body's capsule grows and shrinks with the model's height.
    if (const engine::Ref<engine::CapsuleCollider> capsule =
            rig->gameObject().GetComponent<engine::CapsuleCollider>()) {
        // Scales the capsule's present values, so a second pass would compound them. With height
        // 1.2, a capsule 2 high with radius 0.5 becomes 2.4 and 0.6.
        const float height = dress->proportions.height;
        capsule->SetHeight(capsule->height() * height);
        capsule->SetRadius(capsule->radius() * height);
        capsule->SetCenter(capsule->center() * height);
    }
    if (skin->m_Renderers.empty()) skin->m_Renderers.push_back(rig);

    const engine::Ref<engine::ActiveRagdoll> ragdoll =
        gameObject().GetComponentInChildren<engine::ActiveRagdoll>(true);
    // The role is read during the build, so it must be set earlier for the ragdoll to be skipped.
    // Removal is immediate because BindReferences may search for the puppet right after this call.
    if (ragdoll && skin->roleType == RoleType::Player) {
        // The player's skin carries no ragdoll (Skin::SetPlayerPuppet): its puppet goes unbuilt.
        world().DestroyImmediate(ragdoll->gameObject());
    } else if (ragdoll) {
        ragdoll->Build(*rig, ragdollMass);
        for (const engine::Muscle& muscle : ragdoll->muscles())
            if (muscle.name == kickBone) skin->m_KickBody = muscle.rigidbody;
        // A missing kick body is logged, but the build still counts as done.
        if (!skin->m_KickBody)
            engine::Log::Error("SkinModel on '" + gameObject().name() +
                               "': the ragdoll has no body for the kick bone '" + kickBone + "'");
    }
    built_ = true;
    return true;
}

}  // namespace game
