#include "game/characters/AutoPilot.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/arena/Board.h"
#include "game/characters/Enemy.h"
#include "game/flow/GameManager.h"

namespace game {
namespace {

// Room the body needs from a platform's edge, and the spacing of the samples along a way.
constexpr float kEdgeMargin = 0.35f;
constexpr float kSampleStep = 0.25f;
// A platform counts as standing when it is frozen within this height of its place.
constexpr float kStandingTolerance = 0.05f;
// Standing on a target, the pilot steps back in only once it has drifted this far from the centre.
constexpr float kDriftRadius = 0.7f;
// A bot this far under the pilot's own feet is seen dropping off the board.
constexpr float kFallingBelow = 0.5f;

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0, v.z};
}

bool Standing(const Platform& platform) {
    if (!platform.gameObject().activeInHierarchy() || !platform.m_Rigidbody ||
        !platform.m_Rigidbody->isKinematic())
        return false;
    return std::abs(platform.transform().localPosition().y - platform.startLocalPos.y) < kStandingTolerance;
}

// The revealed target picture, or empty while the billboard hides it.
std::string RevealedTarget(const GameManager& manager) {
    const Billboard* billboard = manager.currentBillboardCtrl.Get();
    if (!billboard || !billboard->m_Image) return {};
    const engine::SpriteRenderer& image = *billboard->m_Image;
    return image.gameObject().activeInHierarchy() && image.enabled() ? image.sprite : std::string();
}

}  // namespace

void AutoPilot::SeeFooting(const Board& board) {
    footing_.clear();
    for (const engine::Ref<Platform>& platform : board.GetBoard()) {
        if (!platform || !platform->m_Collider || !Standing(*platform)) continue;
        const engine::Transform& place = platform->transform();
        const engine::Vec3 half = platform->m_Collider->Shape(place.lossyScale()).halfExtents;
        const engine::Quat rotation = place.rotation();
        footing_.push_back({place.position(), rotation * engine::Vec3{1, 0, 0},
                            rotation * engine::Vec3{0, 0, 1}, half.x, half.z});
    }
}

bool AutoPilot::OverFooting(engine::Vec3 point, float margin) const {
    for (const Footing& f : footing_) {
        const engine::Vec3 offset = point - f.centre;
        if (std::abs(engine::Dot(offset, f.axisX)) <= f.halfX - margin &&
            std::abs(engine::Dot(offset, f.axisZ)) <= f.halfZ - margin)
            return true;
    }
    return false;
}

bool AutoPilot::WalkableLine(engine::Vec3 from, engine::Vec3 to) const {
    const float length = FlatDistance(from, to);
    const int samples = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
    for (int i = 1; i <= samples; ++i) {
        const float margin = i == samples ? kEdgeMargin : -kEdgeMargin;
        if (!OverFooting(engine::Lerp(from, to, static_cast<float>(i) / samples), margin)) return false;
    }
    return true;
}

void AutoPilot::Awake() {
    state_ = seed ? seed : 1u;
}

float AutoPilot::NextUniform(float a, float b) {
    // xorshift32: enough for a pilot's whims, and independent of the game's draws.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return a + (b - a) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

std::optional<AutoPilot::Goal> AutoPilot::TargetGoal(const Board& board, const std::string& target,
                                                     engine::Vec3 at) const {
    std::optional<Goal> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::Ref<Platform>& platform : board.GetBoard()) {
        if (!platform || !platform->m_PlatformImage || platform->m_PlatformImage->sprite != target) continue;
        const engine::Vec3 centre = platform->transform().position();
        if (const float distance = FlatDistance(at, centre); distance < bestDistance) {
            bestDistance = distance;
            best = Goal{centre, true, engine::Time::time()};
        }
    }
    return best;
}

std::optional<AutoPilot::Goal> AutoPilot::RoamGoal(const Board& board, engine::Vec3 at) {
    const std::vector<engine::Ref<Platform>>& platforms = board.GetBoard();
    // A few tries at a random standing platform that can be walked to in a straight line.
    for (int attempt = 0; attempt < 8 && !platforms.empty(); ++attempt) {
        const auto index = static_cast<size_t>(NextUniform(0, static_cast<float>(platforms.size()) - 0.001f));
        const Platform* platform = platforms[index].Get();
        if (!platform || !Standing(*platform)) continue;
        const engine::Vec3 centre = platform->transform().position();
        if (WalkableLine(at, centre)) return Goal{centre, false, engine::Time::time()};
    }
    return std::nullopt;
}

engine::Ref<engine::Transform> AutoPilot::BotOnTheWay(const GameManager& manager, engine::Vec3 at,
                                                      engine::Vec3 heading) const {
    const engine::Vec3 ahead = Flat(heading).Normalized();
    const float cosLimit = std::cos(bumpAngle * engine::kDeg2Rad);
    engine::Ref<engine::Transform> best;
    float bestDistance = bumpRange;
    for (const ContractRef<EnemyContract>& entry : manager.currentEnemy) {
        const auto* bot = dynamic_cast<const Enemy*>(entry.Get());
        // Only a bot seen standing is worth a bump: not one lying limp after a kick or getting up.
        if (!bot || !bot->gameObject().activeInHierarchy() || !bot->skin || bot->skin->PuppetAwake()) continue;
        engine::Transform* body = bot->moveObject();
        if (!body) continue;
        const engine::Vec3 where = body->position();
        // Nor one dropping into the water below the pilot's feet.
        if (where.y < at.y - kFallingBelow) continue;
        const float distance = FlatDistance(at, where);
        if (distance >= bestDistance || distance < 1e-3f) continue;
        if (engine::Dot(Flat(where - at) / distance, ahead) < cosLimit) continue;
        if (!OverFooting(where, kEdgeMargin)) continue;
        bestDistance = distance;
        best = engine::Ref<engine::Transform>(*body);
    }
    return best;
}

void AutoPilot::Look(const GameManager& manager, engine::Vec3 at) {
    bumping_ = {};
    const Board* board = manager.currentBoardCtrl.Get();
    if (!board) {
        footing_.clear();
        return;
    }
    SeeFooting(*board);
    const float now = engine::Time::time();

    const std::string target = RevealedTarget(manager);
    if (target != seenTarget_) {
        seenTarget_ = target;
        if (goal_ && goal_->stayThere) goal_.reset();
        if (!target.empty()) {
            const bool distracted = NextUniform(0, 1) < distractChance;
            reactAt_ = now + (distracted ? NextUniform(distractedReactionMin, distractedReactionMax)
                                         : NextUniform(reactionMin, reactionMax));
        }
    }

    if (!target.empty() && now >= reactAt_) {
        // Standing on the nearest target is all that matters now.
        if (!goal_ || !goal_->stayThere) goal_ = TargetGoal(*board, target, at);
    } else {
        // A reveal takes a moment to notice: until then the pilot goes on roaming.
        const bool done = goal_ && (FlatDistance(at, goal_->point) < arriveRadius ||
                                    now - goal_->chosenAt > giveUpSeconds || !WalkableLine(at, goal_->point));
        if (!goal_ || done) goal_ = RoamGoal(*board, at);
    }
    if (goal_) bumping_ = BotOnTheWay(manager, at, goal_->point - at);
}

engine::Vec2 AutoPilot::Steer(engine::Vec3 at) const {
    if (!goal_) return {};
    const float distance = FlatDistance(at, goal_->point);
    const bool holding = lastHeld_.x != 0 || lastHeld_.y != 0;
    if (goal_->stayThere ? distance < arriveRadius || (distance < kDriftRadius && !holding)
                         : distance < arriveRadius)
        return {};
    const engine::Vec3 way = (bumping_ ? bumping_->position() : goal_->point) - at;
    return engine::Vec2{way.x, way.z}.Normalized();
}

void AutoPilot::Hold(engine::Vec2 worldDirection) {
    lastHeld_ = worldDirection;
    // The stick's axis turns the player toward (-axis.x, -axis.y) in world x and z.
    if (engine::InputSystem* input = engine::InputSystem::Current())
        input->InjectGamepadStick({-worldDirection.x, -worldDirection.y});
}

void AutoPilot::Update() {
    const GameManager* manager = GameManager::instance.Get();
    const bool playing = manager && manager->gameState == GameState::Idle && manager->runRoundCor &&
                         world().scheduler().IsRunning(manager->runRoundCor);
    engine::Transform* body =
        playing && manager->playerController ? manager->playerController->MoveObject() : nullptr;
    if (!body) {
        Hold({});
        return;
    }
    const engine::Vec3 at = body->position();
    if (const float now = engine::Time::time(); now >= nextLookAt_) {
        Look(*manager, at);
        nextLookAt_ = now + lookSeconds;
    }
    Hold(Steer(at));
}

}  // namespace game
