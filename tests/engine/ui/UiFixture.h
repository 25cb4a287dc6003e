// The smallest world that shows UI behaviour: input, the UI system, and one canvas on a screen of the
// reference size (one canvas unit per pixel), with helpers to build widgets and to press pointers.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

struct UiFixture {
    UiFixture() : ui(world, &input) {
        Log::SetEcho(false);
        world.AddSubsystem(input);
        world.AddSubsystem(ui);
        ui.SetScreenSize({1080, 1920});
        canvas = &CreateCanvas(world, "Canvas");
        ui.UpdateLayout();
    }

    // An element anchored at a point of its parent (the canvas by default), pivot at its centre.
    RectTransform& Element(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Transform* parent = nullptr) {
        GameObject& object = CreateUiObject(world, name, parent ? *parent : canvas->transform());
        RectTransform& rt = *object.GetComponent<RectTransform>();
        rt.Place(anchor, position, size);
        return rt;
    }
    Image& Panel(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Transform* parent = nullptr) {
        return Element(name, anchor, position, size, parent).gameObject().AddComponent<Image>();
    }

    void Frame() { world.Frame(1.0f / 60.0f); }

    World world;
    InputSystem input;
    UiSystem ui;
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
