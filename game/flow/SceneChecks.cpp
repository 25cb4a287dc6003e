/*
 * Walks the loaded scene's managers, theme controllers and skin models and turns each unusable
 * setting into an entry of one list. The three passes report through the same lambda and none
 * stops at its first problem, so a single run shows every failed check. An empty list does not
 * prove that a component was present, since a type with no object in the scene adds nothing.
 */
#include "game/flow/SceneChecks.h"

#include <string>

#include "engine/content/FieldType.h"
#include "game/characters/CharacterLibrary.h"
#include "game/characters/SkinModel.h"
#include "game/flow/GameManager.h"
#include "game/themes/LevelThemesController.h"

namespace game {

engine::ContentErrors CheckGameScene(const engine::World& world, std::string_view sceneFile) {
    engine::ContentErrors errors;
    const auto fail = [&](const engine::GameObject& object, std::string field, std::string message) {
        errors.push_back({std::string(sceneFile), engine::ObjectPath(object), std::move(field), std::move(message)});
    };
    for (const engine::Ref<GameManager>& manager : world.FindObjectsOfType<GameManager>(true)) {
        if (!manager->playerController)
            fail(manager->gameObject(), "GameManager.playerController", "the game needs the player's character");
        if (manager->boardsSources.empty())
            fail(manager->gameObject(), "GameManager.boardsSources", "the game needs at least one board");
    }
    for (const engine::Ref<LevelThemesController>& themes : world.FindObjectsOfType<LevelThemesController>(true)) {
        for (size_t i = 0; i < themes->levelConfigs.size(); ++i) {
            const LevelConfig& config = themes->levelConfigs[i];
            // The index leads the reader to the right theme: a third one without large-board
            // pictures is reported as LevelThemesController.levelConfigs[2].matchSpriteMin.
            const std::string field = "LevelThemesController.levelConfigs[" + std::to_string(i) + "].";
            // Small boards deal from the one list, large boards from the other.
            if (config.matchSpriteMax.empty())
                fail(themes->gameObject(), field + "matchSpriteMax", "a theme needs pictures to deal on boards of side 3 and 4");
            if (config.matchSpriteMin.empty())
                fail(themes->gameObject(), field + "matchSpriteMin", "a theme needs pictures to deal on boards of side 5 and 6");
        }
    }
    // HasLook asks CharacterLibrary, so the looks must be loaded before this check runs, or valid
    // names would be reported.
    for (const engine::Ref<SkinModel>& model : world.FindObjectsOfType<SkinModel>(true))
        if (!CharacterLibrary::HasLook(model->look))
            fail(model->gameObject(), "SkinModel.look",
                 "no look \"" + model->look + "\" was loaded (looks are the files of content/skins/looks)");
    return errors;
}

}  // namespace game
