// A UI picture of what a camera draws into its target texture (a 3D model inside a panel): drawn in
// the UI's order like any image, fitted into its rect at the texture's aspect, tinted by its colour.
// The camera draws only while the picture is shown: the image turns it on when enabled and off when
// disabled, so a hidden screen costs no drawing (the scene should leave the camera off at first). The
// camera's target size is then in the canvas's units: the picture is drawn at the canvas's scale.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine {

class CameraImage final : public Behaviour<CameraImage, Graphic> {
public:
    CameraImage() { raycastTarget = false; }

    // A camera with a target texture.
    Ref<Camera> camera;

    void OnEnable() override;
    void OnDisable() override;
    // Gives the camera its canvas's scale, after the frame's changes and before it is drawn.
    void LateUpdate() override;

    void Populate(UiMesh& mesh, const UiRect& rect) const override;
};

}  // namespace engine
