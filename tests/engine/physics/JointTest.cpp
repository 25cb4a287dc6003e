// Joints hold bodies together at their anchors and keep within their limits, from the pose they had
// when they entered the world (also one code gave them just before), also in a template copy; a limb held
// at its limits comes to rest there.
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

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

// A thigh on a hip joint (the ragdoll's limits, a slightly heavy foot off its axis), its rest pose tilted
// up: gravity lays it against the cone's edge and the foot twists it against the twist limit. Held at both
// at once it comes to rest and falls asleep, as a limp ragdoll's limbs must for the ragdoll to sleep.
TEST_F(PhysicsTest, LimbHeldAtItsSwingAndTwistLimitsAtOnceComesToRestAndSleeps) {
    if (!engine::PhysicsPieces::Default().ourJoints)
        GTEST_SKIP()
            << "Bullet's own cone-twist joint keeps the limb swinging about that corner of its limits";
    for (const Solving solving : kSolvings) {
        engine::World local;
        engine::PhysicsSettings settings;
        settings.solverIterations = solving.passes;
        settings.jointSolverIterations = solving.jointPasses;
        engine::PhysicsWorld localPhysics(local, settings);
        const Quat tilted = Quat::AngleAxis(120, Vec3::Forward());
        engine::GameObject& hip = local.CreateObject("Hip");
        hip.transform().SetRotation(tilted);
        hip.AddComponent<engine::Rigidbody>().SetKinematic(true);
        engine::GameObject& thigh = local.CreateObject("Thigh");
        thigh.transform().SetRotation(tilted);
        auto& body = thigh.AddComponent<engine::Rigidbody>();
        body.SetMass(0.5f);
        body.SetAngularDrag(2);
        body.SetSleepThresholds(0.25f, 0.6f);  // a ragdoll limb's
        auto& capsule = thigh.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.065f);
        capsule.SetHeight(0.38f);
        capsule.SetCenter({0, -0.18f, 0});
        auto& foot = thigh.AddComponent<engine::BoxCollider>();
        foot.SetSize({0.1f, 0.1f, 0.2f});
        foot.SetCenter({0, -0.38f, 0.15f});
        auto& joint = thigh.AddComponent<Joint>();
        joint.SetAxis({0, -1, 0});
        joint.SetSecondaryAxis({0, 0, 1});
        joint.SetConeLimits(90, 45, 25);
        joint.SetConnectedBody(engine::Ref<engine::Rigidbody>(Body(hip)));
        float fastest = 0;  // the limb's fastest spin over the last two seconds
        for (int i = 0; i < 300; ++i) {
            local.Frame(0.02f);
            if (i >= 200) fastest = std::max(fastest, body.angularVelocity().Length());
        }
        // Where it rests against its rest pose, in the hip's frame: swung out to the cone's edge, twisted
        // to the twist limit.
        const Quat turn = tilted.Conjugate() * thigh.transform().rotation();
        const Vec3 axis{0, -1, 0};
        const float swing = std::acos(std::clamp(Dot(turn * axis, axis), -1.0f, 1.0f)) * engine::kRad2Deg;
        const float twist =
            2 * std::atan2(Dot(Vec3{turn.x, turn.y, turn.z}, axis), turn.w) * engine::kRad2Deg;
        EXPECT_NEAR(swing, 45, 2) << "joint passes " << solving.jointPasses;
        EXPECT_NEAR(std::abs(std::remainder(twist, 360.0f)), 25, 2) << "joint passes " << solving.jointPasses;
        EXPECT_LT(fastest, 0.1f) << "joint passes " << solving.jointPasses;
        EXPECT_TRUE(body.IsSleeping()) << "joint passes " << solving.jointPasses;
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

TEST_F(PhysicsTest, JointRestsAtThePoseCodeGaveItsBodiesBeforeTheFirstStep) {
    // The parent is turned after its body joined the world, in the same frame as the joint: the joint's
    // rest is that turned pose, so the limb, made there too, stays put within its narrow cone.
    engine::GameObject& parent = world.CreateObject("Parent");
    parent.AddComponent<engine::Rigidbody>().SetKinematic(true);
    const Quat turn = Quat::AngleAxis(90, Vec3::Forward());
    parent.transform().SetRotation(turn);
    engine::GameObject& limb = world.CreateObject("Limb");
    limb.transform().SetRotation(turn);
    limb.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    auto& capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.08f);
    capsule.SetHeight(0.5f);
    capsule.SetCenter({0, -0.25f, 0});
    auto& joint = limb.AddComponent<Joint>();
    joint.SetAxis({0, -1, 0});
    joint.SetConeLimits(5, 5, 5);
    joint.SetConnectedBody(engine::Ref<engine::Rigidbody>(Body(parent)));
    Simulate(1);
    EXPECT_LT(engine::Angle(limb.transform().rotation(), turn), 1.0f);
    EXPECT_LT(engine::Distance(limb.transform().position(), {}), 0.01f);
}

// One limb on a joint to a still parent that is turned away from the world's axes (so a mix-up of the
// two frames shows), pushed by a steady torque or set spinning, without gravity.
struct LimbCase {
    const char* name;
    Joint::Type type;
    Vec3 torque;  // in the parent's frame, held for the whole run
    Vec3 spin;    // initial angular velocity in the parent's frame, radians per second
    float seconds;
    // Expected angles of the limb against its rest pose in degrees: the swing of the twist (or hinge)
    // axis, with the share of it toward the secondary axis, and the turn about the axis.
    float swing, towardSecondary, twist;
};

// The limb hangs along −y from the joint at its top; cone-twist limits 40° toward the secondary axis
// (+z), 20° across (x) and 30° of twist; hinge about x from −30° to 60°.
constexpr Vec3 kLimbAxis{0, -1, 0};
constexpr Vec3 kLimbSecondary{0, 0, 1};

class JointLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimbCase> {};

TEST_P(JointLimitTest, LimbMovesFreelyInsideItsLimitsAndStopsAtThem) {
    const LimbCase& c = GetParam();
    const Quat parentTurn = Quat::Euler(25, 70, -15);
    engine::GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetRotation(parentTurn);
    parent.AddComponent<engine::Rigidbody>().SetKinematic(true);
    engine::GameObject& limb = world.CreateObject("Limb");
    limb.transform().SetPosition({1, 2, 3});
    limb.transform().SetRotation(parentTurn);
    auto& body = limb.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    auto& capsule = limb.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.08f);
    capsule.SetHeight(0.5f);
    capsule.SetCenter({0, -0.25f, 0});
    auto& joint = limb.AddComponent<Joint>();
    joint.SetType(c.type);
    joint.SetConnectedBody(engine::Ref<engine::Rigidbody>(Body(parent)));
    if (c.type == Joint::Type::Hinge) {
        joint.SetAxis(Vec3::Right());
        joint.SetHingeLimits(-30, 60);
    } else {
        joint.SetAxis(kLimbAxis);
        joint.SetSecondaryAxis(kLimbSecondary);
        joint.SetConeLimits(40, 20, 30);
    }
    Steps(1);
    if (c.spin != Vec3{}) {
        // Turning about the joint, not about the centre of mass.
        const Vec3 w = parentTurn * c.spin;
        body.SetAngularVelocity(w);
        body.SetVelocity(Cross(w, body.worldCenterOfMass() - limb.transform().position()));
    }
    for (int i = 0; i < static_cast<int>(c.seconds / engine::Time::kFixedDeltaTime); ++i) {
        if (c.torque != Vec3{}) body.AddTorque(parentTurn * c.torque);
        Steps(1);
        ASSERT_LT(engine::Distance(limb.transform().position(), {1, 2, 3}), 0.02f) << c.name << " step " << i;
    }
    // The limb's turn against its rest pose, in the parent's frame.
    const Quat turn = parentTurn.Conjugate() * limb.transform().rotation();
    const Vec3 axis = c.type == Joint::Type::Hinge ? Vec3::Right() : kLimbAxis;
    const Vec3 moved = turn * axis;
    const float swing = std::acos(std::clamp(Dot(moved, axis), -1.0f, 1.0f)) * engine::kRad2Deg;
    const float twist = 2 * std::atan2(Dot(Vec3{turn.x, turn.y, turn.z}, axis), turn.w) * engine::kRad2Deg;
    EXPECT_NEAR(swing, c.swing, 2.5f) << c.name;
    EXPECT_NEAR(std::remainder(twist, 360.0f), c.twist, 2.5f) << c.name;
    if (c.type == Joint::Type::ConeTwist && c.swing > 1) {
        const Vec3 across = moved - axis * Dot(moved, axis);
        EXPECT_NEAR(Dot(across.Normalized(), kLimbSecondary), c.towardSecondary, 0.05f) << c.name;
    }
}

// Torques of 0.5 N·m bring the limb to any limit well within the run; a spin of 1 rad/s for 0.3 s turns
// it 17° when nothing holds it back.
INSTANTIATE_TEST_SUITE_P(
    Limits, JointLimitTest,
    ::testing::Values(
        LimbCase{"cone swings freely inside", Joint::Type::ConeTwist, {}, {-1, 0, 0}, 0.3f, 17.2f, 1, 0},
        LimbCase{"cone twists freely inside", Joint::Type::ConeTwist, {}, {0, -1, 0}, 0.3f, 0, 0, 17.2f},
        LimbCase{"cone held at swing 1", Joint::Type::ConeTwist, {-0.5f, 0, 0}, {}, 1.5f, 40, 1, 0},
        LimbCase{"cone held at swing 1 reversed", Joint::Type::ConeTwist, {0.5f, 0, 0}, {}, 1.5f, 40, -1, 0},
        LimbCase{"cone held at swing 2", Joint::Type::ConeTwist, {0, 0, 0.5f}, {}, 1.5f, 20, 0, 0},
        LimbCase{"cone held at twist", Joint::Type::ConeTwist, {0, -0.2f, 0}, {}, 1.5f, 0, 0, 30},
        LimbCase{"cone held at twist reversed", Joint::Type::ConeTwist, {0, 0.2f, 0}, {}, 1.5f, 0, 0, -30},
        LimbCase{"hinge turns freely inside", Joint::Type::Hinge, {}, {1, 0, 0}, 0.3f, 0, 0, 17.2f},
        LimbCase{"hinge stops at its high end", Joint::Type::Hinge, {0.5f, 0, 0}, {}, 1.5f, 0, 0, 60},
        LimbCase{"hinge stops at its low end", Joint::Type::Hinge, {-0.5f, 0, 0}, {}, 1.5f, 0, 0, -30},
        LimbCase{"hinge keeps to its axis", Joint::Type::Hinge, {0, 0.5f, 0.5f}, {0, 0, 1}, 1.0f, 0, 0, 0}),
    [](const ::testing::TestParamInfo<LimbCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
