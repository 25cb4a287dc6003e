// A bot. Each round it roams from platform to platform, then, once the target is revealed, walks to
// the target platform nearest to it and stops there. It never attacks: the player kicks it by running
// into it, and it flies off as a limp ragdoll and gets up 2 s later (at once when it lands in the
// water), unless it has fallen or lies off the board: then it stays limp and falls into the water. A
// bot whose body sinks to -3.5 reports its own fall. The game manager
// drives it through the round: aim mode, StartEnemyAI, PreStopEnemyAI, the stop test, GameOverStop.
#pragma once

#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Math.h"
#include "engine/sched/Sequence.h"
#include "engine/sched/Tweens.h"
#include "game/arena/Platform.h"
#include "game/characters/Character.h"

namespace game {

class Enemy : public engine::Behaviour<Enemy, Character>, public EnemyContract {
public:
    using EnemyAIMode = game::EnemyAIMode;

    // Height at or below which a bot counts as fallen into the water.
    static constexpr float kFallHeight = -3.5f;
    // Height, far under the water's surface, below which a fallen bot is out of sight until it is removed.
    static constexpr float kSunkHeight = -8.0f;
    // Half the side of the square window around the aim point that counts as arrived.
    static constexpr float kArriveWindow = 0.8f;
    // Seconds a kicked bot stays limp before getting up (unless it lands in the water first).
    static constexpr float kGetUpDelay = 2.0f;
    // A bot cannot be kicked again within this many seconds of the last kick.
    static constexpr float kKickCooldown = 1.0f;

    // StartEnemyAI never sets the bot moving.
    bool testBanmove = false;
    // Seconds over which the ragdoll blends back to the animation when getting up.
    float getUpTime = 0.8f;
    // Game time of the last kick received.
    float lastKickTime = 0;
    // The bot's own copy of the board's platform list, in layout order.
    std::vector<engine::Ref<Platform>> currentRunPlatforms;
    // The round's choosing time is over: stop at the next arrival instead of choosing a new aim.
    bool preStopMoving = false;
    // The bot is not steering.
    bool stopMoving = true;
    // The level is lost: the bot never steers again.
    bool gameOver = false;
    // The point the bot walks to (x and z).
    engine::Vec3 aimPos;
    float rotaSpeed = 2;
    // Walking speed, world units per second.
    float speed = 2;
    // The running get-up blend, kept so that a fall can kill it.
    engine::Tween recoverTweener;
    EnemyAIMode enemyAIMode = EnemyAIMode::Random;

    void Update() override;
    void LateUpdate() override;

    void SetMovePos(const std::vector<engine::Ref<Platform>>& gridMovePlatformFrom) override;
    void ReveiveTargt(engine::GameObject& playerSkin) override;
    void StartEnemyAI() override;
    void PreStopEnemyAI() override;
    void StopEnemyAI() override;
    void GameOverStop() override;
    void StartMoving() override;
    void StopMoving() override;
    // More than a second has passed since the last kick.
    bool CanKick() const;
    void Kick(engine::Rigidbody& kickFromRigbody, float i_KickValue) override;
    // Readies the bot for its fall into the water: no fall test, no get-up from now on.
    void PreFallToWater();
    void PlayStand8();
    void PlayActiveKick() { PlayStand8(); }
    // The next aim point, chosen by the current mode.
    engine::Vec3 GetEndPos(bool init);
    // The bot's place among the bots still in the level (the game manager's list), or -1.
    int IndexInLevel() const;

    void OnCollisionKickEnter(const engine::Collision& collision);
    void OnTriggerKickEnter(engine::Collider& other);

    // EnemyContract.
    void SetEnemyAIMode(EnemyAIMode mode) override { enemyAIMode = mode; }

    static void Fields(engine::FieldList<Enemy>& f) {
        f.Inherit<Character>();
        f("testBanmove", &Enemy::testBanmove);
        f("getUpTime", &Enemy::getUpTime);
        f("rotaSpeed", &Enemy::rotaSpeed);
        f("speed", &Enemy::speed);
        f("enemyAIMode", &Enemy::enemyAIMode);
    }

private:
    // The platform the current mode aims at, or nullptr when the list is empty.
    Platform* ChooseAimPlatform() const;
    // Height of the ragdoll's root body (the model's own when there is no ragdoll).
    float PuppetRootHeight() const;
    // A fallen bot that has sunk out of sight needs neither simulating nor drawing until it is removed.
    void HideOnceSunk();
    void Steer(float dt);
    void OnArrive();
    engine::Sequence KickReaction(engine::Ref<engine::Rigidbody> kicker, engine::Vec3 kickerPosition);
    engine::Sequence DelayGetUp();
    engine::Sequence OnRoleGetUp();
    // Whether `point` lies over a standing platform of the bot's list, no lower than a body resting on it.
    bool OnTheBoard(engine::Vec3 point) const;
    // Where the get-up puts the body: under the ragdoll (the centre of its drawn bounds), at the kick
    // body's height.
    engine::Vec3 GetUpPlace() const;
    void ReBackPos();
    void SetPuppetWeights(float weight);

    // Kicked and not up again yet: the round's start leaves it lying.
    bool lyingKicked_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyAIMode> {
    static constexpr std::pair<game::EnemyAIMode, std::string_view> values[] = {
        {game::EnemyAIMode::Random, "Random"},
        {game::EnemyAIMode::KeepTargetMove, "KeepTargetMove"},
        {game::EnemyAIMode::TargetStay, "TargetStay"}};
};
