/*
 * Turns contacts made while the player is moving into kicks, and ties the body's layer to the
 * stick. ReveiveTargt attaches the skin, subscribes to PlayerMove's reports and then limits the
 * body's physics. OnCollisionEnterEvent filters each contact, then has the bot take the kick,
 * shows the effect on the player and reports it, in that order.
 */
#include "game/characters/Player.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/characters/Enemy.h"
#include "game/flow/GameManager.h"
#include "game/infra/SoundManager.h"
#include "game/save/PlayerData.h"
#include "game/trace/GameTrace.h"

namespace game {
namespace {

// Only the body's height is left to physics: every constraint bit but "freeze position y".
constexpr int kOnlyHeightFree = -5;
constexpr float kDanceTurnSeconds = 0.5f;
// The light soft-impact pulse: a short, gentle buzz of both motors.
constexpr float kPulseLow = 0.25f;
constexpr float kPulseHigh = 0.45f;
constexpr int kPulseMilliseconds = 40;

}  // namespace

void Player::ReveiveTargt(engine::GameObject& playerSkin) {
    Character::ReveiveTargt(playerSkin);
    skin->SetPlayerPuppet();
    playerMove = GetComponent<PlayerMove>();
    if (playerMove) {
        const engine::Ref<Player> self(this);
        playerMove->onMoveInfoEvent.AddListener([self](bool moving) {
            if (self) self->OnMoveInfoEvent(moving);
        });
    }
    engine::Rigidbody& body = rigidbodyTarget();
    body.SetFreezeRotation(true);
    // In two's complement -5 ends in the bits 11111011, so the bit worth 4 is the one left clear.
    body.SetConstraints(kOnlyHeightFree);
}

void Player::OnMoveInfoEvent(bool moving) {
    if (skin && skin->getRigidbody()) skin->SetPlayerLayer(moving ? kMovingLayer : kStandingLayer);
}

void Player::OnCollisionEnterEvent(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    // The object hit may be a single part of a skin, so the search goes up through its parents,
    // first to the skin and from there to the bot.
    const engine::Ref<Skin> hitSkin = collision.gameObject->GetComponentInParent<Skin>();
    if (!hitSkin || hitSkin->roleType != RoleType::Enemy) return;
    // The game manager's answer counts when there is one; the player's own stick state stands in
    // for it otherwise.
    const bool moving = GameManager::instance ? GameManager::instance->PlayerInMoving() : InMoving();
    if (!moving) return;
    const engine::Ref<Enemy> bot = hitSkin->gameObject().GetComponentInParent<Enemy>();
    if (!bot || !bot->CanKick()) return;

    engine::Rigidbody& botBody = bot->rigidbodyTarget();
    // The bot records the time of the kick here, so further contacts in the same run fail CanKick
    // until the cooldown is over.
    bot->Kick(rigidbodyTarget(), 1);
    Kick(botBody, 1);
    ReportKick(*bot);
}

void Player::ReportKick(const Enemy& bot) {
    // One of the three kick sounds, drawn in [1, 4) as the level rules draw it.
    SoundManager::instance().PlayAudio("kick" + std::to_string(engine::Random::Range(1, 4)));
    if (PlayerData::Get().Vibration) {
        // Desktop builds pulse the gamepad; without one this does nothing.
        if (engine::InputSystem* input = engine::InputSystem::Current())
            input->Rumble(kPulseLow, kPulseHigh, kPulseMilliseconds);
    }
    const engine::Vec3 at = bot.rigidbodyTarget().position();
    GameTrace::Kick(bot.IndexInLevel(), at.x, at.y, at.z);
}

void Player::Kick(engine::Rigidbody& kickFromRigbody, float i_KickValue) {
    Character::Kick(kickFromRigbody, i_KickValue);
    if (!m_KickParticles) return;
    const engine::Transform* from = moveObject();
    if (!from) return;
    const engine::Vec3 direction = (kickFromRigbody.position() - from->position()).Normalized();
    engine::Transform& effect = m_KickParticles->transform();
    effect.SetPosition(rigidbodyTarget().position());
    // When both bodies share one position there is no direction, and the effect keeps its last
    // rotation. A bot 3 units ahead along z gives (0, 0, 1).
    if (direction.SqrLength() > 0) effect.SetRotation(engine::Quat::LookRotation(direction));
    m_KickParticles->Play();
}

void Player::StopMoving() {
    if (OnStopRunning.listenerCount() > 0) OnStopRunning.Invoke();
    Character::StopMoving();
}

void Player::FallToWater() {
    StopMoving();
    DoPin(false);
}

void Player::PlayDanceAnimation() {
    if (engine::Transform* body = moveObject()) {
        const engine::Transform* parent = body->parent();
        // Turning to the parent's rotation leaves the body with no turn of its own relative to the
        // parent; a body without a parent turns to the world's axes.
        world().tweens().Rotate(*body, parent ? parent->rotation() : engine::Quat::Identity(),
                                kDanceTurnSeconds);
    }
    ResetAnimTrigger();
    if (engine::Animator* anim = SkinAnimator()) {
        anim->SetTrigger("IsDance");
        anim->SetInteger("DanceType", RandomDanceClip());
    }
}

// Empty while there is no body to move, so callers have to test the result before using it.
std::optional<engine::Vec3> Player::SkinBodyPosition() const {
    const engine::Transform* body = moveObject();
    return body ? std::optional<engine::Vec3>(body->position()) : std::nullopt;
}

}  // namespace game
