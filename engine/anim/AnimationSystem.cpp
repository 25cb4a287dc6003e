/*
 * Drives a World's animators and ragdolls through two phases, Animate and Render, and lets the
 * system be found from its World. The constructor takes on active components that have no system
 * yet, and the destructor clears the links back to it. The lists hold plain pointers and own
 * nothing, so a component must be removed before it dies.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <utility>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::vector<std::pair<const World*, AnimationSystem*>>& Registry() {
    static std::vector<std::pair<const World*, AnimationSystem*>> registry;
    return registry;
}
}  // namespace

AnimationSystem::AnimationSystem(World& world, AnimationSettings settings)
    : world_(world), settings_(settings) {
    for (const auto& [w, s] : Registry())
        if (w == &world)
            Log::Assertion(
                "A second AnimationSystem for one World: keep one per World; the newest one serves it now");
    Registry().emplace_back(&world, this);
    world.AddSubsystem(*this);
    // Components already linked to an earlier system stay with it and are not added to a second
    // list.
    for (const auto& a : world.FindObjectsOfType<Animator>())
        if (a->isActiveAndEnabled() && !a->system_) {
            a->system_ = this;
            Add(*a);
        }
    for (const auto& r : world.FindObjectsOfType<ActiveRagdoll>())
        if (r->isActiveAndEnabled() && !r->system_) {
            r->system_ = this;
            Add(*r);
        }
}

AnimationSystem::~AnimationSystem() {
    for (Animator* a : animators_) a->system_ = nullptr;
    for (ActiveRagdoll* r : ragdolls_) r->system_ = nullptr;
    world_.RemoveSubsystem(*this);
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

AnimationSystem* AnimationSystem::Find(const World& world) {
    const auto& registry = Registry();
    // Searched from the back so that the newest system for a World wins; once that one is
    // destroyed, an earlier one is found again.
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        if (it->first == &world) return it->second;
    return nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    animators_.push_back(&animator);
}
void AnimationSystem::Remove(Animator& animator) {
    std::erase(animators_, &animator);
}
void AnimationSystem::Add(ActiveRagdoll& ragdoll) {
    ragdolls_.push_back(&ragdoll);
}
void AnimationSystem::Remove(ActiveRagdoll& ragdoll) {
    std::erase(ragdolls_, &ragdoll);
}

// The order matters: the bones first get their own pose back, the animators then advance it, and
// the ragdolls capture the result as their targets. Capturing before the advance would aim them at
// the previous pose.
void AnimationSystem::Animate(float dt) {
    // Nothing here runs game code, so the lists stay as they are while we walk them.
    for (ActiveRagdoll* r : ragdolls_) r->RestoreBones();
    for (Animator* a : animators_) a->Advance(dt);
    for (ActiveRagdoll* r : ragdolls_) r->CaptureTargets();
}

void AnimationSystem::Render() {
    for (ActiveRagdoll* r : ragdolls_) r->ShowOnBones();
}

}  // namespace engine
