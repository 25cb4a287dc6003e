// Keeps the scene's two real cameras at hand: the main one (the enabled camera tagged "MainCamera")
// and the interface camera on the object named "Camera UI". Both are looked up each time the manager
// is enabled until the main one is known. Our cameras render no depth texture, so there is none to turn
// off. It does not register as the Singleton instance, so CameraManager::Instance() stays empty.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/render/Camera.h"
#include "game/infra/Singleton.h"

namespace game {

class CameraManager : public Singleton<CameraManager> {
public:
    const engine::Ref<engine::Camera>& MainCamera() const { return m_MainCamera; }
    const engine::Ref<engine::Camera>& UICamera() const { return m_UICamera; }

    void OnEnable() override;

    static void Fields(engine::FieldList<CameraManager>& f) {
        f("m_MainCamera", &CameraManager::m_MainCamera);
        f("m_UICamera", &CameraManager::m_UICamera);
    }

private:
    engine::Ref<engine::Camera> m_MainCamera;
    engine::Ref<engine::Camera> m_UICamera;
};

}  // namespace game
