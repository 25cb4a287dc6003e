// Joints hold bodies together at their anchors and keep within their limits, from the pose they had
// when they entered the world, also in a template copy.
#include "engine/physics/Joint.h"

#include "PhysicsFixture.h"

using namespace physics_test;
using engine::Joint;
using engine::Quat;
using engine::Vec3;

namespace {

// A chain of capsules hanging from a fixed point at the origin, each link 0.5 m long along −y.
struct Chain {
    std::vector<engine::GameObject*> links;
};

Chain HangChain(engine::World& world, int count, Joint::Type type) {
    Chain chain;
    engine::Rigidbody* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& link = world.CreateObject("Link " + std::to_string(i));
        link.transform().SetPosition({0, -0.5f * static_cast<float>(i), 0});
        auto& body = link.AddComponent<engine::Rigidbody>();
        auto& capsule = link.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.08f);
        capsule.SetHeight(0.5f);
        capsule.SetCenter({0, -0.25f, 0});
        auto& joint = link.AddComponent<Joint>();
        joint.SetType(type);
        joint.SetAxis(type == Joint::Type::Hinge ? Vec3::Right() : Vec3{0, -1, 0});
        if (type == Joint::Type::Hinge)
            joint.SetHingeLimits(-30, 60);
        else
            joint.SetConeLimits(40, 40, 20);
        if (previous) joint.SetConnectedBody(engine::Ref<engine::Rigidbody>(previous));
        previous = &body;
        chain.links.push_back(&link);
    }
    return chain;
}

// Solved in every pass, and as the game solves them: five passes, joints in the first three only.
struct Solving {
    int passes;
    int jointPasses;
    float gap;  // the largest gap allowed between links
};
constexpr Solving kSolvings[] = {{8, 0, 0.03f}, {5, 3, 0.04f}};

TEST_F(PhysicsTest, JointedChainStaysTogetherAndSettlesBelowItsPivot) {
    for (const Solving solving : kSolvings)
        for (Joint::Type type : {Joint::Type::ConeTwist, Joint::Type::Hinge}) {
            engine::World local;
            engine::PhysicsSettings settings;
            settings.solverIterations = solving.passes;
            settings.jointSolverIterations = solving.jointPasses;
            engine::PhysicsWorld localPhysics(local, settings);
            Chain chain = HangChain(local, 4, type);
            // Swing it: a push across the chain's plane at the bottom link.
            local.Frame(0.02f);
            Body(*chain.links.back()).SetVelocity({0, 0, 3});
            for (int i = 0; i < 250; ++i) {
                local.Frame(0.02f);
                for (size_t k = 1; k < chain.links.size(); ++k) {
                    // The link's top sits at the bottom of the one above it.
                    const engine::Transform& above = chain.links[k - 1]->transform();
                    const Vec3 bottom = above.TransformPoint({0, -0.5f, 0});
                    ASSERT_LT(engine::Distance(bottom, chain.links[k]->transform().position()), solving.gap)
                        << (type == Joint::Type::Hinge ? "hinge" : "cone") << " link " << k << " step " << i
                        << " joint passes " << solving.jointPasses;
                }
                for (size_t k = 1; k < chain.links.size(); ++k) {
                    const float bend = engine::Angle(chain.links[k - 1]->transform().rotation(),
                                                     chain.links[k]->transform().rotation());
                    const float limit = type == Joint::Type::Hinge ? 60.0f : 45.0f;
                    ASSERT_LT(bend, limit + 8.0f)
                        << "link " << k << " step " << i << " joint passes " << solving.jointPasses;
                }
            }
            EXPECT_LT(engine::Distance(chain.links[0]->transform().position(), Vec3{}), 0.02f);
            // Hanging still: the last link's bottom right below the pivot.
            const Vec3 tip = chain.links.back()->transform().TransformPoint({0, -0.5f, 0});
            EXPECT_NEAR(tip.y, -2.0f, 0.1f);
        }
}

TEST_F(PhysicsTest, JointOfACopiedTemplateHoldsTheCopy) {
    engine::GameObject& root = world.CreateObject("Pendulum");
    Chain chain = HangChain(world, 2, Joint::Type::ConeTwist);
    for (auto* link : chain.links) link->transform().SetParent(&root.transform());
    root.SetActive(false);
    engine::GameObject& copy = world.Instantiate(root);
    copy.transform().SetPosition({5, 0, 0});
    copy.SetActive(true);
    Simulate(1);
    const engine::Transform* first = copy.transform().Find("Link 0");
    const engine::Transform* second = copy.transform().Find("Link 1");
    ASSERT_TRUE(first && second);
    EXPECT_LT(engine::Distance(first->position(), {5, 0, 0}), 0.02f);
    EXPECT_LT(engine::Distance(first->TransformPoint({0, -0.5f, 0}), second->position()), 0.03f);
    auto joint = second->gameObject().GetComponent<Joint>();
    EXPECT_TRUE(joint->IsActive());
    EXPECT_EQ(joint->connectedBody().Get(), first->gameObject().GetComponent<engine::Rigidbody>().Get());
}

}  // namespace
