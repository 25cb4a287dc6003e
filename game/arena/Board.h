// The arena: a pool of square platforms placed by hand in the scene, from whose spacing every square
// layout of side 3 to 6 is measured once at creation. A layout takes the first n × n platforms of the
// pool (copying platform 0 when the pool is short, so the pool only grows) and leaves the rest inactive.
// The same class deals the round's pictures onto the layout, drops the platforms without the target and
// raises them again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Assets.h"
#include "game/arena/Platform.h"
#include "game/themes/LevelThemeType.h"

namespace game {

class Board : public engine::Behaviour<Board> {
public:
    LevelThemeType levelThemeType = LevelThemeType::Default;
    // Shifts every odd row (1, 3, 5) by -rowEffectValue along x.
    bool hadRowEffect = false;
    float rowEffectValue = 0;
    // The pool: the platforms placed in the scene, in scene order, then the copies made on demand.
    std::vector<engine::Ref<Platform>> platformsSources;
    // The platforms of the current layout, in layout order (row by row): the first k of the pool.
    std::vector<engine::Ref<Platform>> currentRunPlatform;
    // For each layout key 3 to 6, its platform positions in layout order.
    std::map<int, std::vector<engine::Vec3>> gridLocalPos;
    // Pictures were dealt since the last rise: permits one rise of the fallen platforms.
    bool canFallBack = false;
    // The next layout of the development key U.
    int key = 4;

    void Awake() override;
    void Update() override;

    // Deactivates the whole pool and measures the layouts.
    virtual void Init();
    // Lays the board out as a square of side gridId; an unknown key is logged and changes nothing.
    virtual void ReadyBoard(int gridId);
    // One platform per position, in order, copying platform 0 for positions past the pool.
    virtual void InitBoard(const std::vector<engine::Vec3>& localPos);
    // Builds gridLocalPos from the world positions of pool platforms 0, 1, 3 and 5.
    virtual void CaluateLayout();

    // The current layout itself, not a copy: bots keep it as their platform list.
    const std::vector<engine::Ref<Platform>>& GetBoard() const { return currentRunPlatform; }
    int BoardAmountEnsure() const { return static_cast<int>(currentRunPlatform.size()); }
    // The first target platform of the layout, or nullptr.
    engine::Transform* GetTargetPlatform() const;
    // Clears the layout's pictures and forbids a rise until the next deal.
    void UnInstall();

    // Deals the round: each name of setBoardSpName goes, as its picture from `sprites`, to a distinct
    // platform in random order; a platform is a target when its picture's name equals targetSp's. In
    // the tutorial round platform 1 keeps the target besides.
    void AutoSetBoardImage(engine::SpriteRef targetSp, const std::vector<engine::SpriteRef>& sprites,
                           const std::vector<std::string>& setBoardSpName);
    // The tutorial's placement: platform 1 shows the target.
    void ForGuideSet(engine::SpriteRef targetSp, const std::vector<engine::SpriteRef>& sprites,
                     const std::vector<std::string>& setBoardSpName);
    // Removes every picture of the layout; the target flags stay, so the next rise knows who fell.
    void ResetSprite();
    // Drops every platform of the layout that is not a target.
    void DoFall();
    // Once per deal: every non-target platform reappears 1 unit below its place and rises to it.
    void RiseUp();

    static void Fields(engine::FieldList<Board>& f) {
        f("levelThemeType", &Board::levelThemeType);
        f("hadRowEffect", &Board::hadRowEffect);
        f("rowEffectValue", &Board::rowEffectValue);
        f("platformsSources", &Board::platformsSources);
        f("key", &Board::key);
    }

private:
    // A copy of pool platform 0 under its parent, appended to the pool.
    Platform& CreatPlatform();
};

// The Meadow theme's board; it behaves as any board.
class MeadowBoard : public engine::Behaviour<MeadowBoard, Board> {};

}  // namespace game
