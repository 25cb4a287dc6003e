/*
 * Measures the square layouts once on Awake, then builds rounds from them. ReadyBoard picks a
 * layout and InitBoard fills currentRunPlatform, the list that dealing, falling and rising all
 * work on. AutoSetBoardImage sets the target flags that DoFall and RiseUp read later, so a layout
 * must be ready before the deal, and the deal must come before the fall.
 */
#include "game/arena/Board.h"

#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/flow/GameManager.h"
#include "game/infra/ArrayHelper.h"
#include "game/trace/GameTrace.h"

namespace game {

void Board::Awake() { Init(); }

void Board::Update() {
    const engine::InputSystem* input = engine::InputSystem::Current();
    if (!input || !input->GetKeyDown(engine::Key::U)) return;
    ReadyBoard(key);
    ++key;
    // Starting from 4, presses lay out sides 4, 5, 6, 3 and then 4 again, staying within the
    // measured keys.
    if (key == 7) key = 3;
}

void Board::Init() {
    for (const engine::Ref<Platform>& platform : platformsSources)
        if (platform) platform->gameObject().SetActive(false);
    CaluateLayout();
}

void Board::CaluateLayout() {
    gridLocalPos.clear();
    // Index 5 is the highest read below. With a smaller pool gridLocalPos stays empty, so
    // ReadyBoard finds no layout.
    if (platformsSources.size() < 6) {
        engine::Log::Error("Board " + gameObject().name() + ": the pool holds " + std::to_string(platformsSources.size()) +
                           " platforms; the layouts are measured from six, four to a row");
        return;
    }
    // Measured from the hand-placed pool, four to a row: P0..P3 form row 0, P5 is row 1, column 1.
    const engine::Vec3 p0 = platformsSources.at(0)->transform().position();
    const engine::Vec3 p1 = platformsSources.at(1)->transform().position();
    const engine::Vec3 p3 = platformsSources.at(3)->transform().position();
    const engine::Vec3 p5 = platformsSources.at(5)->transform().position();
    const float dx = p1.x - p0.x;
    // P5 stands one row behind P1 in the same column, so their z difference is the row spacing.
    const float dz = p5.z - p1.z;
    // The middle of the four-wide row is the x centre shared by all sizes; along z, every layout
    // starts at row 0 instead of being centred.
    const float cx = (p3.x + p0.x) * 0.5f;
    const float y0 = p1.y;
    const float z0 = p1.z;
    for (int n = 3; n <= 6; ++n) {
        std::vector<engine::Vec3>& positions = gridLocalPos[n];
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                // Columns spread evenly around cx: with cx 0 and dx 2, side 4 gives x = -3, -1, 1,
                // 3 and side 3 gives -2, 0, 2.
                float x = cx + dx * static_cast<float>(c) - dx * (static_cast<float>(n - 1) * 0.5f);
                if (r % 2 == 1 && hadRowEffect) x -= rowEffectValue;
                positions.emplace_back(x, y0, z0 + dz * static_cast<float>(r));
            }
        }
    }
}

void Board::ReadyBoard(int gridId) {
    const auto found = gridLocalPos.find(gridId);
    if (found == gridLocalPos.end()) {
        engine::Log::Info("没有这个key： " + std::to_string(gridId));
        return;
    }
    InitBoard(found->second);
}

void Board::InitBoard(const std::vector<engine::Vec3>& localPos) {
    // The whole pool is switched off first, so platforms left from a larger layout don't remain
    // when a smaller one follows.
    for (const engine::Ref<Platform>& platform : platformsSources)
        if (platform) platform->gameObject().SetActive(false);
    currentRunPlatform.clear();
    for (size_t j = 0; j < localPos.size(); ++j) {
        // j grows by one and each copy is appended, so a single copy is enough to make index j
        // valid. Side 6 needs 36 platforms, so a pool of 16 gains 20 copies the first time and
        // none afterwards.
        if (j >= platformsSources.size()) CreatPlatform();
        Platform& platform = *platformsSources[j];
        platform.Initlialize(localPos[j]);
        currentRunPlatform.emplace_back(platform);
    }
}

Platform& Board::CreatPlatform() {
    const Platform& original = *platformsSources.at(0);
    Platform& copy = world().Instantiate(original, original.transform().parent());
    platformsSources.emplace_back(copy);
    return copy;
}

engine::Transform* Board::GetTargetPlatform() const {
    for (const engine::Ref<Platform>& platform : currentRunPlatform)
        if (platform->IsTarget) return &platform->transform();
    return nullptr;
}

void Board::UnInstall() {
    for (const engine::Ref<Platform>& platform : currentRunPlatform) platform->ResetImage();
    canFallBack = false;
}

void Board::AutoSetBoardImage(engine::SpriteRef targetSp, const std::vector<engine::SpriteRef>& sprites,
                              const std::vector<std::string>& setBoardSpName) {
    canFallBack = true;
    std::vector<int> ids(currentRunPlatform.size());
    std::iota(ids.begin(), ids.end(), 0);
    // Flags from the last round are cleared on the whole layout, because platforms that get no
    // name below are not touched by the loop.
    for (const engine::Ref<Platform>& platform : currentRunPlatform) platform->IsTarget = false;

    if (GameManager::instance && GameManager::instance->inGuiding) {
        ForGuideSet(targetSp, sprites, setBoardSpName);
        // Platform 1 already shows the target, so its index leaves the draw and the loop cannot
        // overwrite it. A 3 × 3 layout then has 8 platforms left to deal to.
        std::erase(ids, 1);
    }
    ArrayHelper::UpSet(ids);
    // Surplus names are dropped and surplus platforms get no picture: 9 indices with 6 names deal
    // 6 pictures.
    const size_t count = std::min(ids.size(), setBoardSpName.size());
    engine::Log::Info("ids  " + std::to_string(ids.size()) + "  setBoardSpName: " +
                      std::to_string(setBoardSpName.size()) + " ");
    for (size_t i = 0; i < count; ++i) {
        Platform& platform = *currentRunPlatform[static_cast<size_t>(ids[i])];
        const std::string& name = setBoardSpName[i];
        for (const engine::SpriteRef sprite : sprites) {
            // A name that matches no sprite leaves its platform without a new picture.
            if (!sprite || sprite->name != name) continue;
            // The comparison is by name, so a target name listed twice makes two targets, and a
            // null targetSp makes none here.
            platform.SetImage(sprite, targetSp && sprite->name == targetSp->name);
            break;
        }
    }
    GameTrace::PicturesDealt(targetSp ? std::string_view(targetSp->name) : std::string_view(), [this] {
        std::vector<GameTrace::DealtPicture> dealt;
        for (size_t i = 0; i < currentRunPlatform.size(); ++i) {
            const Platform& platform = *currentRunPlatform[i];
            if (platform.IsImageBoard())
                dealt.push_back({static_cast<int>(i), platform.m_PlatformImage->sprite, platform.IsTarget});
        }
        return dealt;
    });
}

void Board::ForGuideSet(engine::SpriteRef targetSp, const std::vector<engine::SpriteRef>& /*sprites*/,
                        const std::vector<std::string>& /*setBoardSpName*/) {
    // The checked access throws if the layout has fewer than two platforms.
    currentRunPlatform.at(1)->SetImage(targetSp, true);
}

void Board::ResetSprite() {
    for (const engine::Ref<Platform>& platform : currentRunPlatform) platform->ResetImage();
}

void Board::DoFall() {
    std::vector<int> released;
    for (size_t i = 0; i < currentRunPlatform.size(); ++i) {
        Platform& platform = *currentRunPlatform[i];
        if (platform.IsTarget) continue;
        platform.FallIfNotTarget();
        released.push_back(static_cast<int>(i));
    }
    GameTrace::PlatformsFell(released);
}

void Board::RiseUp() {
    // The flag is spent on the first rise, so a second call, or one after UnInstall, does nothing
    // until the next deal.
    if (!canFallBack) return;
    canFallBack = false;
    std::vector<int> raised;
    for (size_t i = 0; i < currentRunPlatform.size(); ++i) {
        Platform& platform = *currentRunPlatform[i];
        if (!platform.IsTarget) raised.push_back(static_cast<int>(i));
        platform.ResetIfNotTarget([] {});
    }
    GameTrace::PlatformsRose(raised);
}

}  // namespace game
