// Picks the view of each game phase: six virtual cameras, of which a switch leaves exactly the chosen
// one enabled (the real camera follows the enabled one and blends by its own rules). It registers
// itself as the Singleton instance when it wakes and shows the main-menu view from the first frame.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/content/EnumNames.h"
#include "engine/content/FieldList.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "game/infra/Singleton.h"

namespace game {

class CameraSwitcher : public Singleton<CameraSwitcher> {
public:
    enum class CameraType {
        MainMenuCamera = 0,
        MoveCamera = 1,
        StandCamera = 2,
        GameOver = 3,
        LevelComplete = 4,
        Tutorial = 5
    };

    // Enables the camera of that type and disables the five others.
    void SwitchCamera(CameraType cameraType);
    // The move and level-complete views both track the player, so both follow `target` whichever
    // phase the caller names.
    void SetMoveFllowTarget(CameraType cameraType, engine::Ref<engine::Transform> target);

    void Awake() override;
    void Start() override;

    static void Fields(engine::FieldList<CameraSwitcher>& f) {
        f("m_MainMenuCamera", &CameraSwitcher::m_MainMenuCamera);
        f("m_MoveCamera", &CameraSwitcher::m_MoveCamera);
        f("m_StandCamera", &CameraSwitcher::m_StandCamera);
        f("m_GameOverCamera", &CameraSwitcher::m_GameOverCamera);
        f("m_LevelCompleteCamera", &CameraSwitcher::m_LevelCompleteCamera);
        f("m_TutorialCamera", &CameraSwitcher::m_TutorialCamera);
    }

private:
    // The cameras indexed by CameraType.
    std::array<engine::Ref<engine::VirtualCamera>*, 6> Cameras();

    engine::Ref<engine::VirtualCamera> m_MainMenuCamera;
    engine::Ref<engine::VirtualCamera> m_MoveCamera;
    engine::Ref<engine::VirtualCamera> m_StandCamera;
    engine::Ref<engine::VirtualCamera> m_GameOverCamera;
    engine::Ref<engine::VirtualCamera> m_LevelCompleteCamera;
    engine::Ref<engine::VirtualCamera> m_TutorialCamera;
};

}  // namespace game

template <>
struct engine::EnumNames<game::CameraSwitcher::CameraType> {
    using T = game::CameraSwitcher::CameraType;
    static constexpr std::pair<T, std::string_view> values[] = {
        {T::MainMenuCamera, "MainMenuCamera"}, {T::MoveCamera, "MoveCamera"},
        {T::StandCamera, "StandCamera"},       {T::GameOver, "GameOver"},
        {T::LevelComplete, "LevelComplete"},   {T::Tutorial, "Tutorial"}};
};
