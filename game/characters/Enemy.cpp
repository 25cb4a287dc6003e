/*
 * Steers a bot over its copied platform list and takes it through a kick and back to its feet.
 * Update tests the height, and LateUpdate steers toward aimPos until OnArrive picks a new aim or
 * stops. A kick runs through KickReaction, DelayGetUp and OnRoleGetUp, whose tween blends the
 * ragdoll back and sets the bot walking. lyingKicked_ keeps a delayed start from moving a limp
 * bot; inFalling shuts off the fall test and the get-up. SetMovePos has to come before
 * ReveiveTargt, which places the bot at a platform of that list.
 */
#include "game/characters/Enemy.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/flow/GameManager.h"
#include "game/infra/ArrayHelper.h"
#include "game/infra/NumberText.h"
#include "game/trace/GameTrace.h"
#include "game/flow/GameLayer.h"

namespace game {
namespace {

constexpr int kRoleLayer = LayerNumber(GameLayer::Role);
constexpr int kKickEnemyLayer = LayerNumber(GameLayer::KickEnemy);
constexpr int kWaterLayer = LayerNumber(GameLayer::Water);
constexpr float kStartDelay = 1.5f;
constexpr float kPuppetMass = 0.5f;
constexpr float kLimpDelay = 0.02f;
constexpr float kGetUpSettle = 0.1f;
// A ragdoll's kick body (its chest) resting on a platform may sink this far under the top and still lie on it.
constexpr float kRestingBelowTop = 0.1f;
// The get-up blend overshoots full weight; the ragdoll clamps what it cannot take.
constexpr float kGetUpWeight = 1.3f;
// Aim points scatter sideways along x on most choices, so bots do not queue on the platform's centre.
constexpr float kScatterChance = 0.9f;
constexpr float kScatterX = 1.75f;

// Normalised linear blend of two rotations along the shorter arc.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
    t = engine::Clamp01(t);
    // A quaternion and its negation are the same rotation, so flipping b when the dot product is
    // negative keeps the result and takes the shorter way round.
    if (engine::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return engine::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t}
        .Normalized();
}

}  // namespace

void Enemy::SetMovePos(const std::vector<engine::Ref<Platform>>& gridMovePlatformFrom) {
    currentRunPlatforms = gridMovePlatformFrom;
}

void Enemy::ReveiveTargt(engine::GameObject& playerSkin) {
    Character::ReveiveTargt(playerSkin);
    inFalling = false;
    const engine::Ref<engine::Rigidbody> body = skin->getRigidbody();
    if (!body) engine::Log::Info(" skin.getRigidbody ==null ");

    body->SetRotation(engine::Quat::Identity());
    body->SetKinematic(false);
    body->SetUseGravity(true);
    skin->SetPlayerLayer(kRoleLayer);
    skin->getCollider()->SetEnabled(true);
    // A bot is dressed while still hidden: its ragdoll takes the mass all the same, or the kicks that
    // the mass was chosen for would throw it several times as far.
    skin->SetPuppetObjMass(kPuppetMass, true);

    skin->SleepPuppet();

    // The first aim doubles as the starting place: the bot is put there in x and z and keeps its
    // own height. With an empty platform list aimPos stays as it was.
    aimPos = GetEndPos(true);
    const engine::Vec3 here = transform().position();
    transform().SetPosition({aimPos.x, here.y, aimPos.z});

    TriggerEvent& kickRelay = skin->AddKickTriggerEvent();
    // The handlers sit on the skin's relay, so they hold a reference to the bot and test it before
    // each call.
    const engine::Ref<Enemy> self(this);
    kickRelay.OnCollisionEnterEvent = [self](const engine::Collision& collision) {
        if (self) self->OnCollisionKickEnter(collision);
    };
    kickRelay.OnTriggerEnterEvent = [self](engine::Collider& other) {
        if (self) self->OnTriggerKickEnter(other);
    };
}

// Random mode draws from the whole list, KeepTargetMove from the platforms marked as targets, and
// the remaining mode takes the nearest target. While no platform is marked, the target modes fall
// back to a draw from the whole list, so a bot still has somewhere to go.
Platform* Enemy::ChooseAimPlatform() const {
    if (currentRunPlatforms.empty()) return nullptr;
    if (enemyAIMode == EnemyAIMode::Random) return ArrayHelper::Random(currentRunPlatforms).Get();

    std::vector<engine::Ref<Platform>> targets;
    for (const engine::Ref<Platform>& platform : currentRunPlatforms)
        if (platform && platform->IsTarget) targets.push_back(platform);
    if (targets.empty()) return ArrayHelper::Random(currentRunPlatforms).Get();
    if (enemyAIMode == EnemyAIMode::KeepTargetMove) return ArrayHelper::Random(targets).Get();

    // Nearest first; the exchange sort leaves the earliest of equally near platforms in front.
    const engine::Vec3 from = rigidbodyTarget().position();
    ArrayHelper::AscendOrderBy(targets, [from](const engine::Ref<Platform>& platform) {
        return engine::Distance(from, platform->transform().position());
    });
    return targets.front().Get();
}

engine::Vec3 Enemy::GetEndPos(bool /*init*/) {
    const Platform* platform = ChooseAimPlatform();
    if (!platform) return aimPos;
    engine::Vec3 aim = platform->transform().position();
    // A platform centred at x = 4 gives an aim between 2.25 and 5.75 in nine choices out of ten,
    // and exactly 4 otherwise; z stays on the centre line.
    if (engine::Random::Value() < kScatterChance) aim.x += engine::Random::Range(-kScatterX, kScatterX);
    return aim;
}

int Enemy::IndexInLevel() const {
    if (!GameManager::instance) return -1;
    const std::vector<ContractRef<EnemyContract>>& bots = GameManager::instance->currentEnemy;
    for (size_t i = 0; i < bots.size(); ++i)
        if (bots[i].component() == this) return static_cast<int>(i);
    return -1;
}

void Enemy::StartEnemyAI() {
    preStopMoving = false;
    if (testBanmove) return;
    StartCoroutine(Delay(kStartDelay, [this] {
        // A bot lying kicked sets off when it gets up, if it does: walking its body away from under the
        // limp ragdoll would take it off the board, or run it in the water.
        if (lyingKicked_) return;
        // The aim is chosen when the delay ends, so it follows the mode and the platform list of
        // that moment.
        aimPos = GetEndPos(false);
        stopMoving = false;
        StartMoving();
    }));
}

// Drops the current aim for one chosen by the mode now set; OnArrive then stops the bot there
// instead of sending it on.
void Enemy::PreStopEnemyAI() {
    preStopMoving = true;
    aimPos = GetEndPos(false);
}

void Enemy::StopEnemyAI() {
    if (!gameOver && !stopMoving && !inFalling) StopMoving();
}

void Enemy::GameOverStop() {
    gameOver = true;
    StopMoving();
    engine::Log::Info("---------GameOverStop----------");
}

void Enemy::StartMoving() {
    ResetAnimTrigger();
    IsRunning = false;
    Character::StartMoving();
}

void Enemy::StopMoving() {
    stopMoving = true;
    Character::StopMoving();
}

// The comparison is strict: after a kick at 10.0 s the next is accepted just past 11.0 s. As
// lastKickTime starts at 0, a bot also refuses kicks during the first second of game time.
bool Enemy::CanKick() const {
    return engine::Time::time() - lastKickTime > kKickCooldown;
}

void Enemy::Update() {
    if (!skin) return;
    if (inFalling) {
        HideOnceSunk();
        return;
    }
    const engine::Transform* model = skin->getMoveTarget();
    // The model and the ragdoll are tested separately because a limp ragdoll can sink while the
    // body stays where the kick left it.
    if ((model && model->position().y <= kFallHeight) || PuppetRootHeight() <= kFallHeight) {
        // This sets inFalling before the manager is told, and later frames return in the branch
        // above, so one fall is reported once.
        PreFallToWater();
        if (GameManager::instance) GameManager::instance->OnCharacterFall(*this);
    }
}

void Enemy::LateUpdate() {
    if (stopMoving || gameOver || !skin || !skin->getRigidbody()) return;
    Steer(engine::Time::deltaTime());
}

// Turns the body part of the way toward the aim, then walks it along its own facing, so the path
// curves until the turn is done. With the default speeds and a frame of 0.02 s, the turn blends by
// 0.04 and the step is 0.04 units.
void Enemy::Steer(float dt) {
    engine::Rigidbody& body = rigidbodyTarget();
    const engine::Vec3 position = body.position();
    const engine::Vec3 toAim{aimPos.x - position.x, 0, aimPos.z - position.z};
    engine::Quat facing = body.rotation();
    // At the aim point itself there is no direction to look in, so the old facing is kept.
    if (toAim.SqrLength() > 1e-12f) {
        facing = Nlerp(facing, engine::Quat::LookRotation(toAim), dt * rotaSpeed);
        body.MoveRotation(facing);
    }
    body.MovePosition(position + body.rotation() * engine::Vec3::Forward() * (dt * speed));

    const engine::Vec3 at = body.transform().position();
    // Both axes must be inside the window: 0.7 off in x and in z has arrived, 0.9 off in x alone
    // has not.
    if (std::abs(at.x - aimPos.x) < kArriveWindow && std::abs(at.z - aimPos.z) < kArriveWindow) OnArrive();
}

void Enemy::OnArrive() {
    engine::Log::Info("---------new move ");
    if (!preStopMoving) {
        aimPos = GetEndPos(false);
    } else if (!gameOver && !stopMoving && !inFalling) {
        StopMoving();
    }
}

void Enemy::HideOnceSunk() {
    if (!skin->gameObject().activeSelf()) return;
    const engine::Transform* model = skin->getMoveTarget();
    // Both parts have to be out of sight before the skin is switched off; a missing model does not
    // hold it back.
    if ((!model || model->position().y <= kSunkHeight) && PuppetRootHeight() <= kSunkHeight)
        skin->gameObject().SetActive(false);
}

float Enemy::PuppetRootHeight() const {
    // A resting ragdoll is where the model is.
    if (skin && skin->PuppetAwake()) {
        const engine::Ref<engine::Rigidbody> root = skin->puppet->rootBody();
        return root ? root->position().y : skin->puppet->transform().position().y;
    }
    const engine::Transform* model = skin ? skin->getMoveTarget() : nullptr;
    return model ? model->position().y : 0.0f;
}

void Enemy::PreFallToWater() {
    const engine::Transform* model = skin ? skin->getMoveTarget() : nullptr;
    engine::Log::Info("-------PreFallToWater-------------" + PlainNumber(model ? model->position().y : 0.0f) +
                      "  " + PlainNumber(PuppetRootHeight()));
    // The flag comes first because stopping by name reaches just the coroutines started under
    // these names. A get-up that begins later, after a kick still in progress or a landing in
    // water, ends at its own inFalling test.
    inFalling = true;
    if (skin) skin->SetBodyTrigger();
    StopCoroutine("DelayGetUp");
    StopCoroutine("OnRoleGetUp");
    if (recoverTweener) recoverTweener.Kill(false);
}


void Enemy::PlayStand8() {
    ResetAnimTrigger();
    if (engine::Animator* anim = SkinAnimator()) anim->Play("Stand 8");
}

void Enemy::Kick(engine::Rigidbody& kickFromRigbody, float /*i_KickValue*/) {
    lastKickTime = engine::Time::time();
    // The kicker's position is passed along with the reference, as the reaction needs it after a
    // wait during which the kicker may go away.
    StartCoroutine(KickReaction(engine::Ref<engine::Rigidbody>(kickFromRigbody), kickFromRigbody.position()));
}

// Stops the steering and clears the body's speed first, then lets go of the ragdoll after a short
// wait and pushes it. lyingKicked_ stays set until a get-up completes on the board.
engine::Sequence Enemy::KickReaction(engine::Ref<engine::Rigidbody> kicker, engine::Vec3 kickerPosition) {
    skin->SetPlayerLayer(kKickEnemyLayer);
    lyingKicked_ = true;
    StopMoving();
    skin->SetAllRigbody();
    rigidbodyTarget().SetVelocity({});

    co_await engine::WaitForSeconds(kLimpDelay);
    DoPin(false);

    engine::Rigidbody& body = rigidbodyTarget();
    const engine::Vec3 from = kicker ? kicker->position() : kickerPosition;
    engine::Vec3 direction = body.position() - from;
    // The push leads away from the kicker on the level: a kicker at (1, 0, 0) and a bot at (3, 1,
    // 0) differ by (2, 1, 0), which flattens and normalises to (1, 0, 0). The lift comes from
    // kickUp alone.
    direction.y = 0;
    direction = direction.Normalized();
    const engine::Vec3 push = direction * kickForce + body.transform().up() * kickUp;
    skin->getKickBody()->AddForce(push, engine::ForceMode::VelocityChange);

    // Started under a name so that a fall or an earlier get-up can cancel the wait.
    StartCoroutine(DelayGetUp(), "DelayGetUp");
}

engine::Sequence Enemy::DelayGetUp() {
    co_await engine::WaitForSeconds(kGetUpDelay);
    StartCoroutine(OnRoleGetUp(), "OnRoleGetUp");
}

void Enemy::OnCollisionKickEnter(const engine::Collision& collision) {
    OnCollisionEnterEvent(collision);
    if (collision.gameObject && collision.gameObject->layer() == kWaterLayer) StartCoroutine(OnRoleGetUp());
}

void Enemy::OnTriggerKickEnter(engine::Collider& other) {
    OnTriggerEnterEvent(other);
}

engine::Sequence Enemy::OnRoleGetUp() {
    // A get-up begun by landing in water cancels the pending wait, which would otherwise start a
    // second one.
    StopCoroutine("DelayGetUp");
    engine::Log::Info(std::string("-------OnRoleGetUp----------- inFalling ") +
                      (inFalling ? "True" : "False"));
    if (inFalling) co_return;
    // Off the board there is nothing to stand on: the ragdoll stays limp and falls into the water, where
    // the depth test reports it.
    if (!OnTheBoard(GetUpPlace())) co_return;
    // The body is brought to the ragdoll before the blend begins, so the bot rises where it lies
    // and is not pulled back to where it was kicked.
    ReBackPos();
    co_await engine::WaitForSeconds(kGetUpSettle);

    // The tween runs on after this coroutine has ended, so its getter and setter share the value
    // on the heap instead of in the coroutine's frame.
    const auto weight = std::make_shared<float>(0.0f);
    recoverTweener = world().tweens().To([weight] { return *weight; },
                                         [this, weight](float value) {
                                             *weight = value;
                                             SetPuppetWeights(value);
                                         },
                                         kGetUpWeight, getUpTime);
    world().tweens().Bind(recoverTweener, gameObject());
    recoverTweener.OnComplete([this] {
        // Its platform dropped away while it got up: limp again, it falls with it.
        if (!OnTheBoard(rigidbodyTarget().position())) {
            // lyingKicked_ and stopMoving both stay set on this path, so the bot is not steered
            // while it drops.
            DoPin(false);
            return;
        }
        lyingKicked_ = false;
        skin->SetPlayerLayer(kRoleLayer);
        // A bot that rises after the round's stop walks again; with preStopMoving set it stops at
        // its next arrival. After GameOverStop, LateUpdate still holds it in place.
        stopMoving = false;
        aimPos = GetEndPos(false);
        StartMoving();
        skin->SleepPuppet();
        const engine::Vec3 at = rigidbodyTarget().position();
        GameTrace::GotUp(IndexInLevel(), at.x, at.y, at.z);
    });
}

// Empty references are skipped, and an empty list counts as off the board.
bool Enemy::OnTheBoard(engine::Vec3 point) const {
    for (const engine::Ref<Platform>& platform : currentRunPlatforms)
        if (platform && platform->Supports(point, kRestingBelowTop)) return true;
    return false;
}

void Enemy::SetPuppetWeights(float weight) {
    if (!skin || !skin->puppet) return;
    skin->puppet->pinWeight = weight;
    skin->puppet->muscleWeight = weight;
}

engine::Vec3 Enemy::GetUpPlace() const {
    // Bounds centred at (2, 0.6, 5) with the kick body at height 0.2 give (2, 0.2, 5). The skin
    // needs at least one renderer for this.
    const engine::Vec3 centre = skin->Renderers().at(0)->WorldBoundsCenter();
    return {centre.x, skin->getKickBody()->position().y, centre.z};
}

void Enemy::ReBackPos() { rigidbodyTarget().SetPosition(GetUpPlace()); }

}  // namespace game
