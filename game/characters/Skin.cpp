/*
 * Drives one character model through references that BindReferences looks up in the skin's own
 * tree, building the model first when needed. The relay, layer, mass and animation helpers then
 * act on those references, and most of them use the animator, body or puppet without a check, so
 * they need a bound skin. The puppet is the part that may be absent: sleeping, waking and the
 * awake query allow for that, while the mass and muscle helpers do not. The run number links
 * stopping to the next run.
 */
#include "game/characters/Skin.h"

#include "engine/content/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/characters/SkinModel.h"
#include "game/flow/GameLayer.h"

namespace game {

engine::Transform* Skin::getMoveTarget() const {
    return m_Animator ? &m_Animator->transform() : nullptr;
}

void Skin::BindReferences() {
    // A copy builds its model on waking; one bound before it woke builds it here.
    if (const engine::Ref<SkinModel> model = GetComponent<SkinModel>()) model->EnsureBuilt();
    // A copy's handles already point into the copy; binding again keeps a skin whose template was
    // assembled by hand (or edited) driving its own parts.
    if (m_Animator) m_Animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    // Body and collider are sought on the animator's object, so the animator has to be bound
    // before them. A reference that was empty stays empty.
    if (m_Body) m_Body = m_Animator->gameObject().GetComponent<engine::Rigidbody>();
    if (m_Collider) m_Collider = m_Animator->gameObject().GetComponent<engine::CapsuleCollider>();
    if (puppet) puppet = gameObject().GetComponentInChildren<engine::ActiveRagdoll>(true);
}

// An existing relay is reused, so asking twice gives the same component and keeps the handlers
// already in its slots.
TriggerEvent& Skin::RelayOn(engine::GameObject& object) {
    if (const auto relay = object.GetComponent<TriggerEvent>()) return *relay;
    return object.AddComponent<TriggerEvent>();
}

TriggerEvent& Skin::AddBodyEvent() {
    return RelayOn(m_Animator->gameObject());
}

TriggerEvent& Skin::AddKickTriggerEvent() {
    return RelayOn(m_KickBody->gameObject());
}

void Skin::SetAllRigbody() {
    for (const auto& body : gameObject().GetComponentsInChildren<engine::Rigidbody>()) body->SetVelocity({});
}

void Skin::SetKinematic() {
    BindReferences();
    m_Body->SetKinematic(true);
}

void Skin::SetBodyTrigger() {
    if (const auto collider = m_Body->gameObject().GetComponent<engine::Collider>())
        collider->SetTrigger(true);
}

void Skin::SetPuppetObjMass(float mass, bool includeInactive) {
    for (const auto& body : puppet->gameObject().GetComponentsInChildren<engine::Rigidbody>(includeInactive))
        body->SetMass(mass);
}

void Skin::SleepPuppet() {
    if (puppet) puppet->gameObject().SetActive(false);
}

void Skin::WakePuppet() {
    // A puppet already switched on is left as it is; otherwise a limp ragdoll would snap back to
    // the animated pose.
    if (!puppet || puppet->gameObject().activeSelf()) return;
    for (const engine::Muscle& muscle : puppet->muscles()) {
        if (!muscle.rigidbody || !muscle.target) continue;
        engine::Rigidbody& body = *muscle.rigidbody;
        // Pose and velocities are written while the puppet is still inactive, so its bodies start
        // from the animated pose without motion left from before the sleep.
        body.transform().SetPositionAndRotation(muscle.target->position(), muscle.target->rotation());
        body.SetVelocity({});
        body.SetAngularVelocity({});
    }
    puppet->gameObject().SetActive(true);
}

bool Skin::PuppetAwake() const {
    // Asks about the whole parent chain, so a puppet switched on under an inactive skin counts as
    // not awake.
    return puppet && puppet->gameObject().activeInHierarchy();
}

void Skin::SetPlayerLayer(int layer) {
    m_Body->gameObject().SetLayer(layer);
}

void Skin::SetLayer(int layerId) {
    for (const auto& part : gameObject().GetComponentsInChildren<engine::Transform>(true))
        part->gameObject().SetLayer(layerId);
}

void Skin::SetPlayerPuppet() {
    engine::Log::Info("SetPlayerPuppet " + gameObject().name() + " " +
                      std::string(engine::EnumName(roleType)));
    // Binding first makes sure that the puppet destroyed and the body moved to the layer belong to
    // this skin.
    BindReferences();
    if (roleType != RoleType::Player) return;
    if (puppet) world().Destroy(puppet->gameObject());
    SetPlayerLayer(LayerNumber(GameLayer::Defaut));
}

const std::vector<engine::Muscle>& Skin::BuildFuc() const {
    return puppet->muscles();
}

void Skin::SetMuscleWidth(const std::vector<engine::Muscle>& muscles) {
    const std::vector<engine::Muscle>& own = puppet->muscles();
    // The given list must be at least as long as this puppet's: at() throws on a shorter one,
    // while extra entries are ignored.
    for (size_t i = 0; i < own.size(); ++i) own.at(i).rigidbody->SetMass(muscles.at(i).rigidbody->mass());
}

void Skin::ResetAnimTrigger() {
    engine::Animator& anim = *m_Animator;
    for (const char* trigger : {"IsRun", "IsDance", "IsStand", "IsStandPose", "Shoot"})
        anim.ResetTrigger(trigger);
    anim.StopPlayback();
}

void Skin::PlayDanceRandom() {
    const int dance = engine::Random::Range(1, 5);
    // The reset has to come before the trigger is set, because it clears "IsDance" too.
    ResetAnimTrigger();
    m_Animator->SetTrigger("IsDance");
    m_Animator->SetInteger("DanceType", dance);
}

void Skin::PlayMove() {
    m_Animator->Play("Run " + std::to_string(runId));
}

void Skin::StopMove() {
    // Drawn here and not in PlayMove, so repeated PlayMove calls keep one run until the next stop.
    // The upper bound is excluded: a draw gives 1 to 6, and after a 4 the next run plays "Run 4".
    runId = engine::Random::Range(1, 7);
    m_Animator->Play("Pose " + std::to_string(engine::Random::Range(1, 11)));
}

std::string Skin::GetCurrentAnimName() const {
    const std::vector<std::string> clips = m_Animator->ClipNames();
    // Without clips the name is empty.
    return clips.empty() ? std::string() : clips.front();
}

}  // namespace game
