/*
 * Builds view and projection matrices from a camera's transform and lens, converts between world
 * and screen points, and applies the brain's pose in the late step. Enabled cameras stand in a
 * live list that main() searches. The screen size is shared by all cameras, so aspects and points
 * follow the last SetScreenSize.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LiveList.h"

namespace engine {
namespace {
int screenW = 720, screenH = 1280;
}

Ref<Camera> Camera::main() {
    Camera* lowest = nullptr;
    for (Camera* c : LiveList<Camera>::All()) {
        // The tag wins at once, even for a camera that renders to a texture; among equal depths
        // the first in the list stays.
        if (c->gameObject().CompareTag("MainCamera")) return Ref<Camera>(c);
        if (!c->rendersToTexture() && (!lowest || c->depth < lowest->depth)) lowest = c;
    }
    return Ref<Camera>(lowest);
}

void Camera::SetScreenSize(int width, int height) {
    // At least 1, because ScreenPointToRay divides by both.
    screenW = std::max(width, 1);
    screenH = std::max(height, 1);
}
int Camera::screenWidth() {
    return screenW;
}
int Camera::screenHeight() {
    return screenH;
}

float Camera::aspect() const {
    if (rendersToTexture())
        return targetSize.y > 0 ? targetSize.x * viewport.width / (targetSize.y * viewport.height) : 1.0f;
    // A viewport of half the height on 720 × 1280 gives 720 / 640 = 1.125.
    const float w = static_cast<float>(screenW) * viewport.width,
                h = static_cast<float>(screenH) * viewport.height;
    return h > 0 ? w / h : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    return Mat4::View(t.position(), t.rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec4 clip = (ProjectionMatrix() * ViewMatrix()) * Vec4{world.x, world.y, world.z, 1};
    // Keeps the divisor away from zero but leaves its sign, and the unchanged clip.w is returned
    // as z.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    const float px = (viewport.x + viewport.width * (clip.x / w * 0.5f + 0.5f)) * static_cast<float>(screenW);
    const float py =
        (viewport.y + viewport.height * (clip.y / w * 0.5f + 0.5f)) * static_cast<float>(screenH);
    return {px, py, clip.w};
}

Ray Camera::ScreenPointToRay(Vec2 p) const {
    // Reverses the viewport mapping of WorldToScreenPoint: with a full viewport 720 wide, x = 540
    // gives 0.75 and then 0.5.
    const float nx = ((p.x / static_cast<float>(screenW) - viewport.x) / viewport.width) * 2.0f - 1.0f;
    const float ny = ((p.y / static_cast<float>(screenH) - viewport.y) / viewport.height) * 2.0f - 1.0f;
    const Mat4 inverse = (ProjectionMatrix() * ViewMatrix()).Inverse();
    // The ray starts on the near plane, not at the camera's position.
    const Vec3 nearPoint = inverse.MultiplyPoint({nx, ny, -1});
    const Vec3 farPoint = inverse.MultiplyPoint({nx, ny, 1});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

void Camera::OnEnable() {
    LiveList<Camera>::Add(this);
}
void Camera::OnDisable() {
    LiveList<Camera>::Remove(this);
}

void Camera::LateUpdate() {
    if (!followVirtualCameras) return;
    Transform& t = transform();
    const auto current = [&] { return CameraPose{t.position(), t.rotation(), fieldOfView}; };
    if (const auto pose =
            brain_.Update(LiveList<VirtualCamera>::All(), world(), current, Time::deltaTime())) {
        // Written back to the camera itself, so a later switch blends from the view last set.
        t.SetPositionAndRotation(pose->position, pose->rotation);
        fieldOfView = pose->fieldOfView;
    }
}

}  // namespace engine
