// Skins made from the template: each copy builds and binds its own model (rig, ragdoll, kick body), the
// factory makes them by name for their wearer (the player's without a ragdoll), a skin given to the
// player loses its ragdoll, and the layer and body helpers reach exactly the objects they name. The skin set itself: every look loads and no two look alike.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"

namespace characters_test {
namespace {

using engine::GameObject;
using game::Skin;

TEST(SkinTest, ACopyBuildsAndBindsItsOwnModel) {
    CharacterWorld w;
    GameObject& first = w.NewSkin("Skin_Rare_3");
    GameObject& second = w.NewSkin("Skin_Rare_3");
    Skin& a = *first.GetComponent<Skin>();
    Skin& b = *second.GetComponent<Skin>();
    a.InitEvent();
    b.InitEvent();

    ASSERT_TRUE(a.animator() && a.getRigidbody() && a.getCollider() && a.puppet && a.getKickBody());
    EXPECT_EQ(&a.getRigidbody()->gameObject(), &a.animator()->gameObject());
    EXPECT_EQ(a.getMoveTarget(), &a.animator()->transform());
    EXPECT_EQ(a.puppet->muscles().size(), 11u);
    EXPECT_EQ(a.getKickBody(), a.puppet->muscles()[1].rigidbody);  // the chest
    ASSERT_EQ(a.Renderers().size(), 1u);
    EXPECT_GT(a.Renderers()[0]->boneCount(), 10);
    // Everything the first skin drives lies in its own tree, apart from the second's.
    EXPECT_TRUE(a.getKickBody()->transform().IsChildOf(first.transform()));
    EXPECT_NE(a.getKickBody(), b.getKickBody());
    EXPECT_NE(a.animator(), b.animator());
    // The template itself stays unbuilt: only copies pay for a model.
    EXPECT_FALSE(w.skinTemplate->GetComponent<game::SkinModel>()->built());
}

TEST(SkinTest, TheFactoryMakesAFreshCopyOfTheTemplateOfThatNameForItsWearer) {
    CharacterWorld w;
    engine::GameObject& catalogue = w.world.CreateObject("Factory");
    game::FactoryHepler& factory = catalogue.AddComponent<game::FactoryHepler>();
    EXPECT_EQ(game::FactoryHepler::instance.Get(), &factory);
    w.skinTemplate->SetName("Skin_Good_0");
    w.skinTemplate->transform().SetPosition({1, 2, 3});
    factory.skins.emplace_back(*w.skinTemplate->GetComponent<Skin>());

    engine::GameObject* one = factory.GetNewSkin("Skin_Good_0", game::RoleType::Enemy);
    engine::GameObject* two = factory.GetNewSkin("Skin_Good_0", game::RoleType::Enemy);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->transform().parent(), nullptr);
    EXPECT_EQ(one->transform().position(), engine::Vec3(1, 2, 3));
    EXPECT_TRUE(one->activeInHierarchy());
    EXPECT_EQ(one->GetComponent<Skin>()->roleType, game::RoleType::Enemy);
    EXPECT_EQ(one->GetComponent<Skin>()->BuildFuc().size(), 11u);

    // The player's copy never builds the ragdoll it would lose: its own body alone enters physics.
    const int bodies = w.physics.bodyCount();
    engine::GameObject* player = factory.GetNewSkin("Skin_Good_0", game::RoleType::Player);
    ASSERT_TRUE(player);
    const Skin& playerSkin = *player->GetComponent<Skin>();
    EXPECT_EQ(playerSkin.roleType, game::RoleType::Player);
    EXPECT_TRUE(player->activeInHierarchy());
    EXPECT_TRUE(playerSkin.animator() && playerSkin.getRigidbody());
    EXPECT_FALSE(playerSkin.puppet);
    EXPECT_FALSE(player->GetComponentInChildren<engine::ActiveRagdoll>(true));
    EXPECT_EQ(player->GetComponentsInChildren<engine::Rigidbody>(true).size(), 1u);
    EXPECT_EQ(w.physics.bodyCount(), bodies + 1);

    LogLines log;
    EXPECT_EQ(factory.GetNewSkin("Skin_Good_00", game::RoleType::Player), nullptr);
    EXPECT_EQ(log.Count("GetNewSkin: Skin_Good_00"), 1);
}

TEST(SkinTest, ASkinGivenToThePlayerLosesItsRagdollAndOtherRolesKeepTheirs) {
    CharacterWorld w;
    // Both made for no one, so both carry a ragdoll.
    Skin& player = *w.NewSkin("Skin_Good_1").GetComponent<Skin>();
    Skin& bot = *w.NewSkin("Skin_Good_1").GetComponent<Skin>();
    player.roleType = game::RoleType::Player;
    bot.roleType = game::RoleType::Enemy;
    player.getRigidbody()->gameObject().SetLayer(6);
    bot.getRigidbody()->gameObject().SetLayer(6);
    const engine::Ref<engine::GameObject> playerPuppet(player.puppet->gameObject());

    LogLines log;
    player.SetPlayerPuppet();
    bot.SetPlayerPuppet();
    w.Frames(1);
    EXPECT_FALSE(playerPuppet);
    EXPECT_EQ(player.getRigidbody()->gameObject().layer(), 0);
    EXPECT_TRUE(bot.puppet);
    EXPECT_EQ(bot.getRigidbody()->gameObject().layer(), 6);
    EXPECT_EQ(log.Count("SetPlayerPuppet"), 2);
}

TEST(SkinTest, LayerAndBodyHelpersReachTheObjectsTheyName) {
    CharacterWorld w;
    Skin& skin = *w.NewSkin("Skin_Epic_0").GetComponent<Skin>();
    skin.InitEvent();
    engine::Rigidbody& arm = *skin.puppet->muscles()[4].rigidbody;  // left lower arm
    engine::Rigidbody& chest = *skin.getKickBody();
    arm.gameObject().SetActive(false);

    skin.SetPlayerLayer(10);
    EXPECT_EQ(skin.getRigidbody()->gameObject().layer(), 10);
    EXPECT_EQ(chest.gameObject().layer(), 7);
    EXPECT_EQ(skin.gameObject().layer(), 0);

    arm.SetVelocity({1, 0, 0});
    chest.SetVelocity({1, 0, 0});
    skin.SetAllRigbody();
    EXPECT_EQ(chest.velocity(), engine::Vec3());
    EXPECT_EQ(arm.velocity(), engine::Vec3(1, 0, 0));

    const float armMass = arm.mass();
    skin.SetPuppetObjMass(0.5f);
    EXPECT_FLOAT_EQ(chest.mass(), 0.5f);
    EXPECT_FLOAT_EQ(arm.mass(), armMass);
    skin.SetPuppetObjMass(0.7f, true);
    EXPECT_FLOAT_EQ(arm.mass(), 0.7f);

    skin.SetLayer(5);
    for (const auto& part : skin.gameObject().GetComponentsInChildren<engine::Transform>(true))
        EXPECT_EQ(part->gameObject().layer(), 5) << part->gameObject().name();

    skin.SetBodyTrigger();
    EXPECT_TRUE(skin.getCollider()->isTrigger());
    skin.SetKinematic();
    EXPECT_TRUE(skin.getRigidbody()->isKinematic());
}

TEST(SkinTest, AnimationHelpersSetTheParametersTheirStatesNeed) {
    CharacterWorld w;
    Skin& skin = *w.NewSkin("Skin_Fine_2").GetComponent<Skin>();
    skin.InitEvent();
    engine::Animator& anim = *skin.animator();
    anim.SetTrigger("IsRun");
    anim.SetTrigger("IsStandPose");
    anim.StartPlayback();

    skin.PlayDanceRandom();
    EXPECT_FALSE(anim.GetBool("IsRun"));
    EXPECT_FALSE(anim.GetBool("IsStandPose"));
    EXPECT_FALSE(anim.isInPlayback());
    EXPECT_TRUE(anim.GetBool("IsDance"));
    EXPECT_GE(anim.GetInteger("DanceType"), 1);
    EXPECT_LE(anim.GetInteger("DanceType"), 4);

    skin.PlayMove();
    EXPECT_EQ(anim.currentStateName(), "Run 1");
    for (int i = 0; i < 20; ++i) {
        skin.StopMove();
        EXPECT_GE(skin.runId, 1);
        EXPECT_LE(skin.runId, 6);
        EXPECT_TRUE(anim.currentStateName().starts_with("Pose ")) << anim.currentStateName();
    }
    skin.PlayMove();
    EXPECT_EQ(anim.currentStateName(), "Run " + std::to_string(skin.runId));
    EXPECT_EQ(skin.GetCurrentAnimName(), anim.ClipNames().front());
}

// The shop lists nine skins of each rarity; each theme's bots wear six of their own.
TEST(SkinSetTest, EveryLookLoadsAndNoTwoLookAlike) {
    const std::filesystem::path looks = std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content/skins/looks";
    std::map<std::string, nlohmann::json> byName;
    for (const auto& entry : std::filesystem::directory_iterator(looks)) {
        std::ifstream in(entry.path());
        byName[entry.path().stem().string()] = nlohmann::json::parse(in);
    }
    std::vector<std::string> expected;
    for (const char* rarity : {"Good", "Fine", "Rare", "Epic", "Best"})
        for (int i = 0; i < 9; ++i)
            expected.push_back(std::string("Skin_") + rarity + "_" + std::to_string(i));
    for (const char* theme : {"Default", "Meadow", "Canyon", "Glacier", "School", "Volcano"})
        for (int i = 0; i < 6; ++i) expected.push_back(std::string("Bot_") + theme + "_" + std::to_string(i));
    for (const std::string& name : expected) {
        ASSERT_TRUE(byName.contains(name)) << name;
        ASSERT_NE(game::CharacterLibrary::Look("content/skins/looks/" + name + ".json"), nullptr) << name;
    }
    std::set<std::string> distinct;
    for (const auto& [name, look] : byName)
        EXPECT_TRUE(distinct.insert(look.dump()).second) << name << " looks like another skin";
    // Beyond the default, every shop skin changes the proportions or carries something of its own.
    for (const std::string& name : expected) {
        if (name == "Skin_Good_0") continue;
        const nlohmann::json& look = byName[name];
        EXPECT_TRUE(look.contains("proportions") || !look["accessories"].empty()) << name;
    }

    // Every skin the factory lists is a template of that name wearing its own look.
    std::ifstream in(std::filesystem::path(MATCHFALL_SOURCE_DIR) / "content/skins/Characters.json");
    const nlohmann::json characters = nlohmann::json::parse(in);
    std::set<std::string> templates;
    for (const auto& child : characters["children"])
        if (child["name"] == "Skins")
            for (const auto& skin : child["children"]) {
                const std::string name = skin["name"];
                EXPECT_EQ(skin["components"][0]["look"], "content/skins/looks/" + name + ".json");
                templates.insert(name);
            }
    for (const std::string& name : expected) EXPECT_TRUE(templates.contains(name)) << name;
}

}  // namespace
}  // namespace characters_test
