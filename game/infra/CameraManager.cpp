#include "game/infra/CameraManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {
namespace {

// Searched rather than taken from the live cameras, so it does not matter whether the cameras of a
// scene woke before this manager.
engine::Ref<engine::Camera> FindMainCamera(const engine::World& world) {
    for (const engine::Ref<engine::Camera>& camera : world.FindObjectsOfType<engine::Camera>())
        if (camera->enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
    return {};
}

}  // namespace

void CameraManager::OnEnable() {
    if (!m_MainCamera) {
        m_MainCamera = FindMainCamera(world());
        const engine::GameObject* ui = world().Find("Camera UI");
        m_UICamera = ui ? ui->GetComponent<engine::Camera>() : engine::Ref<engine::Camera>();
    }
    if (!m_MainCamera)
        engine::Log::Warning("CameraManager: the scene has no enabled camera tagged \"MainCamera\"");
}

}  // namespace game
