// The real camera: a perspective view from its object's transform, drawn in `depth` order over the
// screen's viewport rectangle, showing the layers of `cullingMask`. Unless told otherwise it takes its
// view from the virtual cameras through its brain (in its late step, so it also moves headless).
// A camera with a target texture draws into a picture of its own instead of the screen (see
// RenderTexture), which the UI shows with a CameraImage. Screen points are in pixels from the
// bottom-left corner of the screen.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Mat4.h"

namespace engine {

struct Ray {
    Vec3 origin, direction;
};

class Camera : public Behaviour<Camera> {
public:
    enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
    struct Rect {
        float x = 0, y = 0, width = 1, height = 1;  // fractions of the screen
    };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 400.0f;
    int depth = 0;
    uint32_t cullingMask = 0xffffffffu;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f};
    Rect viewport;
    bool followVirtualCameras = true;
    // When not empty, the camera draws into its own texture of targetPixels() under this name, without
    // the sun's shadows (the shadow map covers the screen cameras' view), instead of onto the screen. Its
    // viewport is then a part of that texture.
    std::string targetTexture;
    Vec2 targetSize{512, 512};
    // Pixels per unit of targetSize. A CameraImage sets it to its canvas's scale, so that the picture keeps
    // the detail its scene asked for relative to the screen: a small screen draws and holds fewer pixels.
    float targetScale = 1;

    Vec2 targetPixels() const { return targetSize * targetScale; }

    bool rendersToTexture() const { return !targetTexture.empty(); }

    // The camera tagged "MainCamera" that is live, else the live screen camera of lowest depth; absent
    // when none.
    static Ref<Camera> main();
    // The screen the renderer draws to (720 × 1280 until a renderer says otherwise).
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    float aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;  // z: distance in front of the camera
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    bool Shows(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    CameraBrain& brain() { return brain_; }
    const CameraBrain& brain() const { return brain_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    CameraBrain brain_;
};

}  // namespace engine
