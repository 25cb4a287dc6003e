/*
 * Drives a level from preparation to its end. Start calls ReadyScene, which loads theme,
 * billboard, board, player and bots in that order; StartGame then launches RoundTimer, a coroutine
 * that repeats the rounds. OnCharacterFall stops that coroutine and calls LevelCompleted or
 * LevelFailed. They share gameState, which lets the first end of a level stand, and currentEnemy,
 * which loses a bot with each fall until an empty list means a win.
 */
#include "game/flow/GameManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/flow/FlowLinks.h"
#include "game/flow/GameDefine.h"
#include "game/infra/ArrayHelper.h"
#include "game/infra/NumberText.h"
#include "game/infra/SoundType.h"
#include "game/save/PlayerData.h"
#include "game/screens/GuideManagerPanle.h"
#include "game/screens/RoundProgessBar.h"
#include "game/themes/LevelThemesController.h"
#include "game/trace/GameTrace.h"

namespace game {

namespace {
constexpr float kResultDelay = 1.5f;
constexpr float kGuidePollSeconds = 0.05f;
constexpr float kRoundStartDelay = 0.3f;
constexpr float kCountdownTick = 1.0f;
constexpr float kAfterFallSeconds = 3.3f;
constexpr float kTestRunPhase = 10000.0f;
constexpr float kKickEffectSeconds = 2.0f;

// Any role but Player reads as "Enemy"; OnCharacterFall has already turned RoleType::Other away
// before it asks.
std::string_view RoleName(RoleType role) { return role == RoleType::Player ? "Player" : "Enemy"; }

// Accepts null, so ReadyScene can pass on a config lookup that found nothing.
engine::SpriteRef Head(const LevelConfig* config) { return config ? config->progessHead : nullptr; }
}  // namespace

// Pairs a text name with each listed member; state built while running, such as currentEnemy and
// gameState, is left out.
void GameManager::Fields(engine::FieldList<GameManager>& f) {
    f("test", &GameManager::test);
    f("testEncmyAmount", &GameManager::testEncmyAmount);
    f("testSkin", &GameManager::testSkin);
    f("ClearData", &GameManager::ClearData);
    f("BoardParent", &GameManager::BoardParent);
    f("BillboardParent", &GameManager::BillboardParent);
    f("EnemyParent", &GameManager::EnemyParent);
    f("boardsSources", &GameManager::boardsSources);
    f("billboardSources", &GameManager::billboardSources);
    f("playerController", &GameManager::playerController);
    f("enemyTemplate", &GameManager::enemyTemplate);
    f("readyRunTime", &GameManager::readyRunTime);
    f("betTime", &GameManager::betTime);
    f("completeParticle", &GameManager::completeParticle);
    f("kickParticle", &GameManager::kickParticle);
}

bool GameManager::PlayerInMoving() const { return playerController && playerController->InMoving(); }

void GameManager::Awake() {
    // The wipe comes ahead of Start, where ReadyScene reads the player record.
    if (ClearData) {
        engine::Prefs::Instance().DeleteAll();
        engine::Prefs::Instance().Save();
    }
    instance = this;
    FlowLinks::InitAds();
    if (completeParticle) completeParticle->SetActive(false);
}

void GameManager::Start() { ReadyScene(); }

LevelThemeType GameManager::CaluateLevelThemeType(int info) {
    // A non-negative remainder, so that a damaged saved level still names a theme; 64-bit, so that the
    // lowest saved level has a level before it.
    const int64_t themes = static_cast<int64_t>(LevelThemeType::Max);
    // Levels 1 to 5 give index 0 and 6 to 10 index 1, wrapping to 0 after the last theme. Level -5
    // gives -6 / 5 = -1, which adding `themes` turns into the last theme.
    return static_cast<LevelThemeType>((((int64_t{info} - 1) / 5) % themes + themes) % themes);
}

// The order matters: the loaders need levelThemeType and boardLayoutTypeKey, and CreatEnemys hands
// the bots the platforms of the board that LoadBoard has just made current. gameState must return
// to Idle, or RoundTimer would leave at its first check.
void GameManager::ReadyScene() {
    const PlayerData& record = PlayerData::Get();
    const int level = record.Level;
    gameState = GameState::Idle;
    levelThemeType = CaluateLevelThemeType(level);

    LevelThemesController& themes = *LevelThemesController::instance;
    const LevelConfig* config = themes.GetLevelConfig(levelThemeType);
    currentLevelConfig = config ? std::optional<LevelConfig>(*config) : std::nullopt;
    if (!config) engine::Log::Error("GameManager: no level config for theme " + std::string(LevelThemeTypeName(levelThemeType)));
    boardLayoutTypeKey = test ? 6 : GameDefine::GetBoardLayoutKey(level, 0);
    // For the last theme this index equals Max; Head copes if the answer is null.
    const LevelConfig* next = themes.GetNextLevelConfig(static_cast<int>(levelThemeType) + 1);
    themes.SetLevelThemes(levelThemeType);

    RoundProgessBar& bar = *RoundProgessBar::instance;
    bar.UpdateBarImage(Head(config), Head(next));
    bar.UpdateBar(record.cellProgess);
    bar.SetContent(true);

    FlowLinks::ShowMainPage();
    if (completeParticle) completeParticle->SetActive(false);

    LoadBillboard();
    LoadBoard();
    SetPlayer();
    CreatEnemys();

    FlowLinks::SwitchCamera(CameraType::MainMenuCamera);
    // The joystick stays off while the main page is up; StartGame turns it on.
    FlowLinks::SetJoystickStates(false);

    GameTrace::LevelPrepared(level, LevelThemeTypeName(levelThemeType), boardLayoutTypeKey,
                             static_cast<int>(currentEnemy.size()));
}

void GameManager::LoadBillboard() {
    // The old billboard is uninstalled and forgotten first, even if the same one is chosen again.
    // When no source matches, the pointer therefore stays null instead of showing the previous
    // theme.
    if (currentBillboardCtrl) {
        currentBillboardCtrl->UnInstall();
        currentBillboardCtrl = nullptr;
    }
    // All sources are hidden before the search, so just the chosen one ends up visible. The first
    // match wins if two carry the same theme.
    for (const engine::Ref<Billboard>& billboard : billboardSources)
        if (billboard) billboard->gameObject().SetActive(false);
    for (const engine::Ref<Billboard>& billboard : billboardSources) {
        if (!billboard || billboard->levelThemeType != levelThemeType) continue;
        currentBillboardCtrl = billboard;
        billboard->transform().SetParent(BillboardParent.Get(), true);
        billboard->gameObject().SetActive(true);
        billboard->ResetBill();
        return;
    }
    engine::Log::Error("GameManager: no billboard for theme " + std::string(LevelThemeTypeName(levelThemeType)));
}

// Follows the same steps as LoadBillboard, then has the chosen board lay itself out for the drawn
// grid side. RoundTimer uses both current pointers without a check, so play needs a board and a
// billboard for the theme.
void GameManager::LoadBoard() {
    if (currentBoardCtrl) {
        currentBoardCtrl->UnInstall();
        currentBoardCtrl = nullptr;
    }
    for (const engine::Ref<Board>& board : boardsSources)
        if (board) board->gameObject().SetActive(false);
    for (const engine::Ref<Board>& board : boardsSources) {
        if (!board || board->levelThemeType != levelThemeType) continue;
        currentBoardCtrl = board;
        board->transform().SetParent(BoardParent.Get(), true);
        board->gameObject().SetActive(true);
        board->ReadyBoard(boardLayoutTypeKey);
        return;
    }
    engine::Log::Error("GameManager: no board for theme " + std::string(LevelThemeTypeName(levelThemeType)));
}

void GameManager::SetPlayer() {
    // The level runs without a player body until the scene has one.
    if (!playerController) return;
    PlayerData& record = PlayerData::Get();
    // A copy, because record.PlayerType may be replaced below while the messages still have to
    // name the skin first asked for.
    const std::string name = record.PlayerType;
    // The old skin is taken off here only when the saved one has another name.
    if (playerController->PlayerTypeName() != name) playerController->UnInstall();
    playerController->ResetPos();
    if (!skinFactory_) skinFactory_ = FindContractInWorld<SkinFactoryContract>(world());
    engine::GameObject* skin = skinFactory_ ? skinFactory_->GetNewSkin(name, RoleType::Player) : nullptr;
    if (!skin && skinFactory_ && name != PlayerData::kDefaultSkin) {
        // A saved skin no template carries would leave the level without a player for ever, at every
        // start: the default skin instead, and the record says so from its next save on.
        engine::Log::Warning("GameManager: the saved skin \"" + name + "\" does not exist; the player wears " +
                             PlayerData::kDefaultSkin);
        record.PlayerType = PlayerData::kDefaultSkin;
        skin = skinFactory_->GetNewSkin(record.PlayerType, RoleType::Player);
    }
    // Reached when the world has no skin factory, or when the default skin cannot be made either.
    if (!skin) {
        engine::Log::Error("GameManager: no skin \"" + name + "\" for the player");
        return;
    }
    playerController->ReveiveTargt(*skin);
}

engine::GameObject& GameManager::HiddenCopy(const engine::GameObject& skinTemplate) {
    // Made beside its template (the skins wait in a hidden folder), the copy sleeps until its bot is
    // shown: a copy at the root would wake, enable its parts and enter physics only to be hidden again
    // when its bot takes it. Beside a template at the root it is made awake, as before.
    return world().Instantiate(skinTemplate, skinTemplate.transform().parent());
}

std::vector<engine::Ref<engine::GameObject>> GameManager::GetEnemysFromLeveconfig(int amount) {
    std::vector<engine::Ref<engine::GameObject>> skins;
    if (amount <= 0) return skins;
    if (!currentLevelConfig || currentLevelConfig->currentThemeSkinPools.empty()) {
        engine::Log::Warning("GameManager: the theme has no bot skins; the level has no bots");
        return skins;
    }
    // Each pick is made from the whole pool, so several bots can wear the same skin. An unset
    // entry is skipped without a second pick, which leaves the level one bot short.
    for (int i = 0; i < amount; ++i) {
        const engine::Ref<engine::GameObject>& entry = ArrayHelper::Random(currentLevelConfig->currentThemeSkinPools);
        if (entry) skins.emplace_back(HiddenCopy(*entry));
    }
    return skins;
}

void GameManager::CreatEnemys() {
    // OnCharacterFall has already taken fallen bots out of the list, so this destroys those still
    // in play, such as the survivors of a lost level.
    for (const ContractRef<EnemyContract>& bot : currentEnemy)
        if (bot) world().Destroy(bot->CharacterObject());
    currentEnemy.clear();
    // The level runs without bots until the scene has a bot body to copy.
    if (!enemyTemplate) return;

    // One bot fewer than there are platforms: side 3 gives 9 platforms and 8 bots, side 6 gives 36
    // and 35.
    int amount = GameDefine::GetEnemyAmount(boardLayoutTypeKey * boardLayoutTypeKey);
    if (test && testEncmyAmount >= 1) amount = testEncmyAmount;
    engine::GameObject& templateObject = enemyTemplate->CharacterObject();
    // The template is switched off so that it does not stand in the level as an extra bot;
    // currentEnemy holds only its copies.
    templateObject.SetActive(false);
    // A named empty list, so that the reference below has something to bind to when no board was
    // loaded.
    const std::vector<engine::Ref<Platform>> noPlatforms;
    const std::vector<engine::Ref<Platform>>& platforms = currentBoardCtrl ? currentBoardCtrl->GetBoard() : noPlatforms;

    std::vector<engine::Ref<engine::GameObject>> skins;
    if (test && testSkin) {
        for (int i = 0; i < amount; ++i) skins.emplace_back(HiddenCopy(*testSkin));
    } else {
        skins = GetEnemysFromLeveconfig(amount);
    }
    // The number of skins decides the number of bots, so an empty pool or a skipped entry lowers
    // it without further checks.
    for (const engine::Ref<engine::GameObject>& skin : skins) {
        engine::GameObject& copy = world().Instantiate(templateObject, EnemyParent.Get());
        ContractRef<EnemyContract> bot = FindContract<EnemyContract>(copy);
        // OnCharacterFall tells bots from the player by role and ignores RoleType::Other, so the
        // skin has to carry Enemy before play.
        if (ContractRef<SkinContract> rig = FindContract<SkinContract>(*skin)) rig->SetRoleType(RoleType::Enemy);
        bot->SetMovePos(platforms);
        bot->ReveiveTargt(*skin);
        // The bot stays hidden until StartEnemyAI shows it in the first round.
        copy.SetActive(false);
        currentEnemy.push_back(bot);
    }
}

// Must not be called while rounds are running: runRoundCor would be overwritten, and StopRounds
// could then stop only the newer sequence.
void GameManager::StartGame() {
    FlowLinks::SetJoystickStates(true);
    RoundProgessBar::instance->SetContent(false);
    FlowLinks::SetMoveFllowTarget(CameraType::MoveCamera, playerController ? playerController->MoveObject() : nullptr);
    FlowLinks::SwitchCamera(CameraType::MoveCamera);
    roundInLevel_ = 0;
    runRoundCor = StartCoroutine(RoundTimer());
}

// Looks again every 0.05 s and rereads the instance each time, so the wait also ends if the guide
// goes away. Without a guide it returns at once.
engine::Sequence GameManager::WaitWhileGuidePaused() {
    while (GuideManagerPanle::instance && GuideManagerPanle::instance->GetPause())
        co_await engine::WaitForSeconds(kGuidePollSeconds);
}

// With the default times and no tutorial, a round lasts 0.3 s before the deal, 3 s of running,
// four countdown ticks of 1 s and 3.3 s after the fall, 10.6 s in all. A fall normally ends the
// sequence from outside, through StopRounds, at whichever wait it has reached.
engine::Sequence GameManager::RoundTimer() {
    for (;;) {
        if (gameState >= GameState::RoundOver) co_return;
        GameTrace::RoundStart(++roundInLevel_);
        currentBoardCtrl->ResetSprite();
        currentBoardCtrl->RiseUp();
        currentBillboardCtrl->ResetBill();

        const engine::Ref<GuideManagerPanle> guide = GuideManagerPanle::instance;
        if (guide && guide->ShowGuideRun()) {
            inGuiding = true;
            co_await WaitWhileGuidePaused();
        } else {
            inGuiding = false;
        }

        co_await engine::WaitForSeconds(kRoundStartDelay);
        // The bots are made active before the pictures are dealt; in the first round this is also
        // when they appear.
        StartEnemyAI();
        CaluateResult();

        // This overwrites the field itself, so the long run phase stays even if test is switched
        // off later.
        if (test) readyRunTime = kTestRunPhase;
        co_await engine::WaitForSeconds(readyRunTime);
        ShowBilboardResult();

        // The hint is waited out before boardSelectTime is set, so it uses up none of the
        // countdown.
        if (guide && GuideManagerPanle::GuidePosHintKey() == 0) {
            guide->ShowTargetHint();
            co_await WaitWhileGuidePaused();
        }

        boardSelectTime = betTime;
        // Once the target is revealed the bots leave Random mode for TargetStay, and they keep it
        // through the countdown until StopEnemyAI.
        for (const ContractRef<EnemyContract>& bot : currentEnemy) {
            bot->SetEnemyAIMode(EnemyAIMode::TargetStay);
            bot->PreStopEnemyAI();
        }
        // Zero is shown too: a start of 3 displays 3, 2, 1 and 0, which takes 4 s. A start of 2.5
        // gives three ticks, and a negative one skips the countdown.
        while (boardSelectTime >= 0) {
            RoundProgessBar::instance->ShowCountDown(PlainNumber(boardSelectTime));
            FlowLinks::PlayAudio(SoundType::countdown);
            co_await engine::WaitForSeconds(kCountdownTick);
            boardSelectTime -= 1;
        }

        // The bots are stopped before the platforms go.
        StopEnemyAI();
        currentBoardCtrl->DoFall();
        // Falls reported during this wait can still end the level; if none does, the next round
        // begins.
        co_await engine::WaitForSeconds(kAfterFallSeconds);
    }
}

void GameManager::StartEnemyAI() {
    for (const ContractRef<EnemyContract>& bot : currentEnemy) {
        bot->SetEnemyAIMode(EnemyAIMode::Random);
        bot->CharacterObject().SetActive(true);
        bot->StartEnemyAI();
    }
}

void GameManager::StopEnemyAI() {
    for (const ContractRef<EnemyContract>& bot : currentEnemy) bot->StopEnemyAI();
}

// Deals side + 1 pictures, about half of them certain to be the target. Side 3 gives 4 names with
// 2 sure targets, side 6 gives 7 with 3. Needs a level config, since value() throws without one,
// and a sprite list with no null entries to draw from.
void GameManager::CaluateResult() {
    const LevelConfig& config = currentLevelConfig.value();
    // Grids of side 3 and 4 use matchSpriteMax, sides 5 and 6 use matchSpriteMin.
    const std::vector<engine::SpriteRef>& sprites = boardLayoutTypeKey < 5 ? config.matchSpriteMax : config.matchSpriteMin;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(currentBoardCtrl->BoardAmountEnsure())));
    const int count = side + 1;
    // An empty board gives count 1, and 1 / 2 would leave no target, so one is forced.
    int targets = count > 1 ? count / 2 : 1;

    const std::string targetName = ArrayHelper::Random(sprites)->name;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        if (targets > 0) {
            names.push_back(targetName);
            --targets;
        } else {
            // This draw can hit the target as well, so `targets` is a minimum and not an exact
            // number.
            names.push_back(ArrayHelper::Random(sprites)->name);
        }
    }
    // Up to here the sure targets sit together at the front of the list.
    ArrayHelper::UpSet(names);

    // The names are matched back to a sprite, the first one of that name. Board and billboard get
    // the same pointer, so the picture revealed later is the one the board was dealt with.
    engine::SpriteRef targetSp = nullptr;
    for (const engine::SpriteRef sprite : sprites) {
        if (sprite && sprite->name == targetName) {
            targetSp = sprite;
            break;
        }
    }
    currentBoardCtrl->AutoSetBoardImage(targetSp, sprites, names);
    currentBillboardCtrl->SetBillboardSprite(targetSp);
}

void GameManager::ShowBilboardResult() {
    currentBillboardCtrl->ShowBillboardSprite();
    GameTrace::TargetRevealed(currentBillboardCtrl->m_Image->sprite);
}

// The handle stays set, so OnCharacterFall goes on handling falls after the rounds have stopped.
void GameManager::StopRounds() { StopCoroutine(runRoundCor); }

void GameManager::OnCharacterFall(CharacterContract& character) {
    const RoleType role = character.SkinRoleType();
    if (role == RoleType::Other || !runRoundCor) return;

    // A character's body and ragdoll often report the same fall; the trace names each fall once.
    if (role == RoleType::Player) {
        if (gameState < GameState::RoundOver) GameTrace::CharacterFell(RoleName(role));
        // If the player falls after a win, the win stands: LevelFailed turns the joystick off and
        // plays its sound, then returns at its gameState check.
        StopRounds();
        LevelFailed();
        if (playerController) playerController->FallToWater();
        for (const ContractRef<EnemyContract>& bot : currentEnemy)
            if (bot) bot->GameOverStop();
        return;
    }

    const engine::GameObject& fallen = character.CharacterObject();
    // Bots are matched by the address of their object, so a second report of the same fall removes
    // nothing.
    const size_t removed = std::erase_if(currentEnemy, [&fallen](const ContractRef<EnemyContract>& bot) {
        return bot && &bot->CharacterObject() == &fallen;
    });
    // The second condition also traces the fall of a bot that is not listed, when the list is
    // empty and the level still open.
    if (removed > 0 || (currentEnemy.empty() && gameState < GameState::RoundOver))
        GameTrace::CharacterFell(RoleName(role));
    // A repeated report after the last bot comes through here again; LevelCompleted then stops at
    // its own state check.
    if (currentEnemy.empty()) {
        StopRounds();
        LevelCompleted();
    }
    character.FallToWater();
}

void GameManager::LevelCompleted() {
    FlowLinks::SetJoystickStates(false);
    FlowLinks::PlayAudio(SoundType::complete);
    // The first end of a level decides it. A later call gets no further, so ShowResult is asked
    // for once per level.
    if (gameState >= GameState::RoundOver) return;
    gameState = GameState::RoundOver;
    GameTrace::LevelCompleted();
    if (playerController) {
        playerController->ResetAnimTrigger();
        playerController->PlayDanceAnimation();
    }
    FlowLinks::SwitchCamera(CameraType::LevelComplete);
    if (completeParticle) {
        // If no body position is known, the effect plays where it already stands.
        if (const auto body = playerController ? playerController->SkinBodyPosition() : std::nullopt)
            completeParticle->transform().SetPosition(*body);
        completeParticle->SetActive(true);
    }
    FlowLinks::ShowResult(true, kResultDelay);
}

void GameManager::LevelFailed() {
    FlowLinks::SetJoystickStates(false);
    FlowLinks::PlayAudio(SoundType::faild);
    if (gameState >= GameState::RoundOver) return;
    gameState = GameState::RoundOver;
    GameTrace::LevelFailed();
    FlowLinks::SwitchCamera(CameraType::GameOver);
    // OnCharacterFall follows this with GameOverStop on the same bots.
    for (const ContractRef<EnemyContract>& bot : currentEnemy)
        if (bot) bot->StopMoving();
    FlowLinks::ShowResult(false, kResultDelay);
}

// Needs kickParticle to be set. The copy is moved to its place before it is activated, so it does
// not start at the template's position.
void GameManager::ShowKickEffect(engine::Vec3 kickPos) {
    engine::GameObject& effect = world().Instantiate(*kickParticle, kickParticle->transform().parent());
    effect.transform().SetPosition(kickPos);
    effect.SetActive(true);
    // The delayed action holds a Ref and tests it, because the effect may already be gone when the
    // 2 s are over.
    const engine::Ref<engine::GameObject> spawned(effect);
    StartCoroutine(Delay(kKickEffectSeconds, [spawned] {
        if (spawned) spawned->world().Destroy(*spawned);
    }));
}

// Both parameters are taken by value so that the coroutine owns them across the wait; references
// could outlive the caller's objects.
engine::Sequence GameManager::Delay(float time, std::function<void()> action) {
    co_await engine::WaitForSeconds(time);
    action();
}

}  // namespace game
