/*
 * Works from one table of pointers to the camera fields, where a camera's index is its CameraType
 * value. Awake publishes the instance and Start makes the first switch. Later switches and follow
 * targets come from callers.
 */
#include "game/infra/CameraSwitcher.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void CameraSwitcher::Awake() {
    s_Instance = *this;
}

void CameraSwitcher::Start() {
    SwitchCamera(CameraType::MainMenuCamera);
}

void CameraSwitcher::SwitchCamera(CameraType cameraType) {
    const auto cameras = Cameras();
    const auto chosen = static_cast<size_t>(cameraType);
    // With GameOver (3), only index 3 is enabled. Empty entries are skipped, and a value past the
    // table matches no index.
    for (size_t type = 0; type < cameras.size(); ++type)
        if (*cameras[type]) (*cameras[type])->SetEnabled(type == chosen);
    // The others are off all the same, so the view holds still rather than jumping to a wrong one.
    if (chosen >= cameras.size() || !*cameras[chosen]) {
        const std::string_view name = engine::EnumName(cameraType);
        engine::Log::Warning("CameraSwitcher on \"" + gameObject().name() + "\" has no virtual camera for " +
                             (name.empty() ? std::to_string(chosen) : std::string(name)));
    }
}

void CameraSwitcher::SetMoveFllowTarget(CameraType /*cameraType*/, engine::Ref<engine::Transform> target) {
    for (engine::Ref<engine::VirtualCamera>* camera : {&m_MoveCamera, &m_LevelCompleteCamera})
        if (*camera) (*camera)->follow = target;
}

// The order must match CameraType, since SwitchCamera uses the enum value as the index.
std::array<engine::Ref<engine::VirtualCamera>*, 6> CameraSwitcher::Cameras() {
    return {&m_MainMenuCamera, &m_MoveCamera,          &m_StandCamera,
            &m_GameOverCamera, &m_LevelCompleteCamera, &m_TutorialCamera};
}

}  // namespace game
