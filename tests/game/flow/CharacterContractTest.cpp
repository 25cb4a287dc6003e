// Handles seen through a contract: they follow template copies, read absent once their target is gone,
// and the world search finds the first component that fulfils the contract in the world's order.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/flow/CharacterContract.h"

namespace {

using game::ContractRef;

class Dresser : public engine::Behaviour<Dresser>, public game::SkinContract {
public:
    void SetRoleType(game::RoleType role) override { this->role = role; }
    game::RoleType role = game::RoleType::Other;
};

class Factory : public engine::Behaviour<Factory>, public game::SkinFactoryContract {
public:
    engine::GameObject* GetNewSkin(const std::string&, game::RoleType) override { return nullptr; }
};

class Plain : public engine::Behaviour<Plain> {};

// Holds a handle to a dresser, as a skin's owner does.
class Holder : public engine::Behaviour<Holder> {
public:
    ContractRef<game::SkinContract> dresser;
};

TEST(ContractRef, FollowsTemplateCopiesAndReadsAbsentOnceItsTargetIsGone) {
    engine::World world;
    engine::GameObject& original = world.CreateObject("holder");
    Dresser& originalDresser = world.CreateObject("dress", &original.transform()).AddComponent<Dresser>();
    Holder& holder = original.AddComponent<Holder>();
    holder.dresser = ContractRef<game::SkinContract>(&originalDresser);
    ASSERT_EQ(holder.dresser.Get(), &originalDresser);  // cast made before the copy

    engine::GameObject& copy = world.Instantiate(original);
    const Holder& copied = *copy.GetComponent<Holder>();
    const Dresser* copiedDresser = copy.transform().GetChild(0)->gameObject().GetComponent<Dresser>().Get();
    ASSERT_NE(copiedDresser, nullptr);
    EXPECT_EQ(copied.dresser.Get(), copiedDresser);
    copied.dresser->SetRoleType(game::RoleType::Enemy);
    EXPECT_EQ(copiedDresser->role, game::RoleType::Enemy);
    EXPECT_EQ(originalDresser.role, game::RoleType::Other);

    world.DestroyImmediate(copy.transform().GetChild(0)->gameObject());
    EXPECT_FALSE(copied.dresser);
    EXPECT_THROW(copied.dresser->SetRoleType(game::RoleType::Player), engine::MissingReferenceError);
    EXPECT_EQ(holder.dresser.Get(), &originalDresser);

    // Pointed elsewhere, a handle casts its new target: one that does not fulfil the contract is absent.
    holder.dresser = ContractRef<game::SkinContract>(&world.CreateObject("plain").AddComponent<Plain>());
    EXPECT_FALSE(holder.dresser);
}

TEST(FindContractInWorld, TakesTheFirstInWorldOrderActiveOrNot) {
    engine::World world;
    EXPECT_FALSE(game::FindContractInWorld<game::SkinFactoryContract>(world));

    engine::GameObject& first = world.CreateObject("first");
    first.AddComponent<Plain>();
    engine::GameObject& deep = world.CreateObject("deep", &world.CreateObject("branch", &first.transform()).transform());
    deep.SetActive(false);
    Factory& wanted = deep.AddComponent<Factory>();
    world.CreateObject("sibling", &first.transform()).AddComponent<Factory>();
    world.CreateObject("second").AddComponent<Factory>();

    EXPECT_EQ(game::FindContractInWorld<game::SkinFactoryContract>(world).component(), &wanted);
    world.DestroyImmediate(wanted);
    const auto next = game::FindContractInWorld<game::SkinFactoryContract>(world);
    ASSERT_TRUE(next);
    EXPECT_EQ(next.component()->gameObject().name(), "sibling");
}

}  // namespace
