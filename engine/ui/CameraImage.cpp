/*
 * Shows a camera's target texture as a UI surface and ties the camera's enabled state to its own.
 * LateUpdate passes the root canvas's scale to the camera before drawing. Populate then fits the
 * texture into the rect and adds one tinted rectangle to the mesh.
 */
#include "engine/ui/CameraImage.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void CameraImage::OnEnable() {
    if (!camera) return;
    if (!camera->rendersToTexture())
        Log::Warning("CameraImage '" + gameObject().name() + "': its camera has no target texture");
    camera->SetEnabled(true);
}

void CameraImage::LateUpdate() {
    // For the screen the UI is about to be laid out on, so that a first frame is drawn at its size too.
    const UiSystem* ui = UiSystem::Current();
    const Canvas* canvas = RootCanvasOf(transform());
    if (camera && ui && canvas) camera->targetScale = canvas->ScaleFor(ui->screenSize());
}

void CameraImage::OnDisable() {
    if (camera) camera->SetEnabled(false);
}

void CameraImage::Populate(UiMesh& mesh, const UiRect& rect) const {
    if (!camera || !camera->rendersToTexture() || rect.width <= 0 || rect.height <= 0) return;
    const Vec2 size = camera->targetSize;
    UiRect r = rect;
    if (size.x > 0 && size.y > 0) {
        const float aspect = size.x / size.y;
        // A rect wider than the texture keeps its height and is centred sideways: a 400 by 200
        // rect with a square texture gives a width of 200, moved right by 100. Otherwise the width
        // is kept and the height shrinks.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    UiSurface surface;
    surface.rect = r;
    surface.color = surface.colorTop = drawColor();
    surface.texture.kind = UiTextureKey::Kind::Sprite;
    surface.texture.sprite = camera->targetTexture;
    mesh.AddRect(surface, r);
}

}  // namespace engine
