// The user's character. It has no ragdoll (its skin's puppet is removed when the skin is attached) and
// its body is moved directly by the joystick (see PlayerMove), with only its height left to physics.
// It is never pushed: when its moving body touches a bot that may be kicked, the bot takes the kick and
// the player shows the kick effect, plays a kick sound and, when vibration is on, a light haptic pulse.
#pragma once

#include <optional>

#include "engine/content/FieldList.h"
#include "engine/ui/Event.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerMove.h"
#include "game/flow/GameLayer.h"

namespace game {

class Enemy;

class Player : public engine::Behaviour<Player, Character>, public PlayerContract {
public:
    // Layers of the body: solid to bots while moving, passed through by them while standing.
    static constexpr int kMovingLayer = LayerNumber(GameLayer::Defaut);
    static constexpr int kStandingLayer = kPlayerStandingLayer;

    // The PlayerMove on the same object, found when a skin is attached.
    engine::Ref<PlayerMove> playerMove;
    // Raised each time the player stops; nothing in the game listens, tools and tests may.
    static inline engine::Event<> OnStopRunning;

    // The joystick is held.
    bool InMoving() const override { return playerMove && playerMove->InMoving(); }

    void ReveiveTargt(engine::GameObject& playerSkin) override;
    // The kick check: the body's collisions never report falls (those come as trigger overlaps).
    void OnCollisionEnterEvent(const engine::Collision& collision) override;
    // The kick effect, toward the kicked bot's body.
    void Kick(engine::Rigidbody& kickFromRigbody, float i_KickValue) override;
    // Tells OnStopRunning's listeners, then stops as every character does.
    void StopMoving() override;
    // Stops running and goes limp where a ragdoll would; the player object stays in the scene.
    void FallToWater() override;
    // The victory dance: face the camera's way again and dance a random dance.
    void PlayDanceAnimation() override;
    void PlayWinAnimation() { PlayDanceAnimation(); }
    // A move report: the body's layer follows whether the stick is held.
    void OnMoveInfoEvent(bool moving);

    // PlayerContract.
    std::optional<engine::Vec3> SkinBodyPosition() const override;

private:
    // Sound, haptics and the trace line of a kick given to `bot`.
    void ReportKick(const Enemy& bot);
};

}  // namespace game
