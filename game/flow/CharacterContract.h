// What the level flow asks of the characters (the player, the bots, their skins and the skin factory),
// by the names the characters' own classes use. The character classes implement these contracts; the
// game manager reaches characters only through them, so a level runs (with no bodies) before they exist.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldType.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game {

class Platform;

// Who wears a skin; a fall of a skin left at `Other` is ignored.
enum class RoleType { Other = 0, Player = 1, Enemy = 2 };

// How a bot chooses its next aim platform.
enum class EnemyAIMode { Random = 0, KeepTargetMove = 1, TargetStay = 2 };

// Any character: the player or a bot.
class CharacterContract {
public:
    virtual ~CharacterContract() = default;
    // The character's own scene object (the one bots are compared by and hidden through).
    virtual engine::GameObject& CharacterObject() const = 0;
    // The roleType of the worn skin; `Other` without a skin.
    virtual RoleType SkinRoleType() const = 0;
    virtual const std::string& PlayerTypeName() const = 0;
    // The transform joystick movement and the follow camera act on; none without a skin body.
    virtual engine::Transform* MoveObject() const = 0;
    virtual void ResetPos() = 0;
    virtual void ReveiveTargt(engine::GameObject& playerSkin) = 0;
    virtual void UnInstall() = 0;
    virtual void ResetAnimTrigger() = 0;
    virtual void StopMoving() = 0;
    virtual void FallToWater() = 0;
};

class PlayerContract : public virtual CharacterContract {
public:
    virtual bool InMoving() const = 0;
    virtual void PlayDanceAnimation() = 0;
    // World position of the worn skin's body, where the completion effect appears.
    virtual std::optional<engine::Vec3> SkinBodyPosition() const = 0;
};

class EnemyContract : public virtual CharacterContract {
public:
    virtual void SetEnemyAIMode(EnemyAIMode mode) = 0;
    virtual void SetMovePos(const std::vector<engine::Ref<Platform>>& platforms) = 0;
    virtual void StartEnemyAI() = 0;
    virtual void PreStopEnemyAI() = 0;
    virtual void StopEnemyAI() = 0;
    virtual void GameOverStop() = 0;
};

class SkinContract {
public:
    virtual ~SkinContract() = default;
    virtual void SetRoleType(RoleType role) = 0;
};

// Makes fresh skins from their templates by skin name ("Skin_Good_0"), for the role that will wear them.
class SkinFactoryContract {
public:
    virtual ~SkinFactoryContract() = default;
    // A new skin object with its roleType set to `role`, or none (logged by the factory) when no template
    // carries the name.
    virtual engine::GameObject* GetNewSkin(const std::string& name, RoleType role) = 0;
};

// A handle to a component seen through one of the contracts: absent once the component is destroyed
// (or when it does not fulfil the contract); `->` on an absent one raises MissingReferenceError.
// The cast to the contract is made once per target: characters are reached through these every frame.
template <class Contract>
class ContractRef {
public:
    ContractRef() = default;
    explicit ContractRef(engine::Component* component) : ref_(component) {}
    // A copy casts afresh: inside a template copy its handle points at a component not made yet.
    ContractRef(const ContractRef& other) : ref_(other.ref_) {}
    ContractRef& operator=(const ContractRef& other) {
        ref_ = other.ref_;
        castFrom_ = nullptr;
        return *this;
    }
    ContractRef(ContractRef&&) noexcept = default;
    ContractRef& operator=(ContractRef&&) noexcept = default;

    Contract* Get() const {
        engine::Component* component = ref_.Get();
        if (component != castFrom_) {
            // A handle's target never changes while alive, so the cast holds until the handle is reassigned.
            castFrom_ = component;
            cast_ = dynamic_cast<Contract*>(component);
        }
        return cast_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    Contract* operator->() const {
        if (Contract* c = Get()) return c;
        engine::ThrowMissingReference(typeid(Contract).name());
    }
    engine::Component* component() const { return ref_.Get(); }
    bool operator==(const ContractRef& other) const { return ref_ == other.ref_; }

private:
    engine::Ref<engine::Component> ref_;
    mutable engine::Component* castFrom_ = nullptr;
    mutable Contract* cast_ = nullptr;
};

// Whether the component's class fulfils the contract.
template <class Contract>
bool Fulfils(const engine::Component& component) {
    return engine::ComponentCast<const Contract>(&component) != nullptr;
}

// The first component of the object that fulfils the contract.
template <class Contract>
ContractRef<Contract> FindContract(const engine::GameObject& object) {
    engine::Component* found = object.FindComponent(Fulfils<Contract>);
    return found ? ContractRef<Contract>(found) : ContractRef<Contract>();
}

// The first component of the world, active or not, that fulfils the contract.
template <class Contract>
ContractRef<Contract> FindContractInWorld(const engine::World& world) {
    engine::Component* found = world.FindComponent(Fulfils<Contract>);
    return found ? ContractRef<Contract>(found) : ContractRef<Contract>();
}

}  // namespace game

// Content names a character by its object path ("Player", or "Player#Player" to pick the component);
// the component found must fulfil the contract.
template <class Contract>
struct engine::FieldType<game::ContractRef<Contract>> {
    static FieldShape Shape() { return {FieldKind::Reference, "Ref<" + std::string(TypeName<Contract>()) + ">"}; }

    static void Read(const Json& json, game::ContractRef<Contract>& out, FieldReader& reader) {
        if (json.is_null()) {
            out = {};
            return;
        }
        if (!json.is_string() || json.get<std::string>().empty()) {
            reader.Fail("expected an object path (\"Parent/Child\" or \"Parent/Child#Type\") or null, got " +
                        DescribeJson(json));
            return;
        }
        reader.DeferReference(json.get<std::string>(), [&out](const ReferenceTarget& target) -> std::string {
            out = target.component ? game::ContractRef<Contract>(target.component)
                                   : game::FindContract<Contract>(target.object);
            if (!out) return "'" + target.object.name() + "' has no " + std::string(TypeName<Contract>());
            return {};
        });
    }

    static Json Write(const game::ContractRef<Contract>& ref) {
        const Component* component = ref.component();
        if (!component || !ref) return nullptr;
        return ObjectPath(component->gameObject()) + "#" + ComponentTypeName(*component);
    }
};
