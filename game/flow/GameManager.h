// The hub of a level: prepares it from the saved level number (theme, board, billboard, the player's
// skin, the bots), starts the round sequence when play starts, turns fall reports into the end of the
// level (a loss when the player falls, a win when the last bot does) and opens the level-end screen.
// One per scene, reached through `instance`. The rounds themselves: a timed sequence of reset and rise,
// deal, reveal, a four-tick countdown and the fall, repeated until a fall ends the level.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sched/Sequence.h"
#include "game/arena/Billboard.h"
#include "game/arena/Board.h"
#include "game/flow/CharacterContract.h"
#include "game/flow/GameState.h"
#include "game/themes/LevelConfig.h"
#include "game/themes/LevelThemeType.h"

namespace game {

class GameManager : public engine::Behaviour<GameManager> {
public:
    // Test mode: layout key 6, a run phase of 10000 s, and the two bot overrides below.
    bool test = false;
    // In test mode, when 1 or more, the number of bots.
    int testEncmyAmount = 1;
    // In test mode, when set, every bot wears a copy of this skin.
    engine::Ref<engine::GameObject> testSkin;
    // Wipes the whole preference store when the manager is created.
    bool ClearData = false;

    static inline engine::Ref<GameManager> instance;

    GameState gameState = GameState::Idle;
    LevelThemeType levelThemeType = LevelThemeType::Default;
    engine::Ref<engine::Transform> BoardParent;
    engine::Ref<engine::Transform> BillboardParent;
    engine::Ref<engine::Transform> EnemyParent;
    std::vector<engine::Ref<Board>> boardsSources;
    std::vector<engine::Ref<Billboard>> billboardSources;
    engine::Ref<Board> currentBoardCtrl;
    engine::Ref<Billboard> currentBillboardCtrl;
    ContractRef<PlayerContract> playerController;
    // The bot body copied once per bot.
    ContractRef<EnemyContract> enemyTemplate;
    // The bots still in the level, in creation order.
    std::vector<ContractRef<EnemyContract>> currentEnemy;
    // Seconds of each round's run phase before the billboard reveals the target.
    float readyRunTime = 3.0f;
    // Start value of the countdown, in seconds.
    float betTime = 3.0f;
    // The current theme's configuration, copied when the level is prepared.
    std::optional<LevelConfig> currentLevelConfig;
    // The round sequence; set when play starts, never cleared.
    engine::SequenceHandle runRoundCor;
    // Side of the square grid of platforms, 3 to 6.
    int boardLayoutTypeKey = 3;
    engine::Ref<engine::GameObject> completeParticle;
    // Template of the kick effect.
    engine::Ref<engine::GameObject> kickParticle;
    // The current round is the first-time tutorial round.
    bool inGuiding = false;
    // The countdown value of the current round.
    float boardSelectTime = 0;

    // False without a player; otherwise whether the joystick is held.
    bool PlayerInMoving() const;

    void Awake() override;
    void Start() override;

    // Prepares the level the saved record names and shows the main page.
    virtual void ReadyScene();
    // Starts play: joystick on, the move camera on the player, the round sequence.
    void StartGame();
    // Dresses the player in a fresh copy of the saved skin.
    void SetPlayer();
    virtual void LevelCompleted();

    // A character reached the water. Ignored for a skin of no role and before play ever started.
    void OnCharacterFall(CharacterContract& character);
    // A kick effect at kickPos, removed 2 s later.
    void ShowKickEffect(engine::Vec3 kickPos);

    // The number of the round being played within the level (1, 2, ...), 0 before the first.
    int RoundInLevel() const { return roundInLevel_; }

    static void Fields(engine::FieldList<GameManager>& f);

protected:
    virtual void LoadBoard();
    virtual void LoadBillboard();
    // `amount` fresh copies of random skins of the theme's pool (fewer for unset entries).
    virtual std::vector<engine::Ref<engine::GameObject>> GetEnemysFromLeveconfig(int amount);
    virtual void LevelFailed();

    void StartEnemyAI();
    void StopEnemyAI();
    // Deals the round's pictures and puts the target on the hidden billboard.
    void CaluateResult();
    void ShowBilboardResult();

private:
    engine::Sequence RoundTimer();
    // Waits while a tutorial hint holds the rounds.
    engine::Sequence WaitWhileGuidePaused();
    void CreatEnemys();
    // A bot skin's copy, under its template's parent with the template's local placement.
    engine::GameObject& HiddenCopy(const engine::GameObject& skinTemplate);
    static LevelThemeType CaluateLevelThemeType(int info);
    engine::Sequence Delay(float time, std::function<void()> action);
    void StopRounds();

    int roundInLevel_ = 0;
    // The scene's skin factory, found at the first level that needs it rather than searched for at each.
    ContractRef<SkinFactoryContract> skinFactory_;
};

}  // namespace game
