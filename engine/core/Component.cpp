/*
 * Forwards a component's requests to the object that owns it and to that object's world, whose
 * scheduler runs the timed sequences and delayed calls. Those calls pass the component itself as
 * the owner, except when a sequence is stopped by its handle. Apart from DebugName and SetEnabled,
 * the methods dereference the owner, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }

std::string Component::DebugName() const {
    const std::string type = Demangle(typeid(*this).name());
    return owner_ ? owner_->name() + " (" + type + ")" : type;
}

// Runs when a class leaves the step unoverridden, so the world learns that from the first call;
// each step has its own flag.
void Component::FixedUpdate() { world().MarkStepless(*this, World::kNoFixed); }
void Component::Update() { world().MarkStepless(*this, World::kNoUpdate); }
void Component::LateUpdate() { world().MarkStepless(*this, World::kNoLate); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag has already changed when the world is told; an unattached component just keeps it
    // for later.
    if (owner_) world().OnEnabledChanged(*this);
}

SequenceHandle Component::StartCoroutine(Sequence sequence, std::string name) {
    return world().scheduler().Start(this, std::move(sequence), std::move(name));
}
void Component::StopCoroutine(std::string_view name) { world().scheduler().Stop(this, name); }
void Component::StopCoroutine(SequenceHandle handle) { world().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { world().scheduler().StopAll(this); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    world().scheduler().Invoke(this, std::move(name), delay, std::move(call));
}
void Component::CancelInvoke(std::string_view name) { world().scheduler().CancelInvoke(this, name); }
void Component::CancelInvoke() { world().scheduler().CancelAllInvokes(this); }
bool Component::IsInvoking(std::string_view name) const { return owner_->world().scheduler().IsInvoking(this, name); }

}  // namespace engine
