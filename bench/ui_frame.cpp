// Cost of the UI's per-frame work on a busy screen (the shop: tabs, nine item cells with pictures,
// badges and frames, buttons and counters, the joystick area under it): layout, collecting and
// building the frame's geometry with distance-field text, and hit-testing a tap. All headless.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VirtualJoystick.h"

namespace {

using namespace engine;

// A complete shop screen of 55 images and 19 texts, with its own world, input and UI and no
// window. Each benchmark function builds one before its loop, so construction is not timed and no
// state passes between benchmarks.
struct ShopScreen {
    ShopScreen() : ui(world, &input) {
        Log::SetEcho(false);
        if (!Font::Default())
            if (FontLoad load = Font::LoadDefault()) Font::SetDefault(load.font);
        world.AddSubsystem(input);
        world.AddSubsystem(ui);
        Canvas& canvas = CreateCanvas(world, "Canvas");
        Transform& root = canvas.transform();
        RectTransform& area = *CreateUiObject(world, "Joystick", root).GetComponent<RectTransform>();
        area.Stretch(0, 0, 0, 1100);
        area.gameObject().AddComponent<VirtualJoystick>();
        Image& bg = Add(root, "Shop", {0.5f, 0.5f}, {0, 0}, {1000, 1700});
        bg.cornerRadius = 40;
        bg.shadowSoftness = 20;
        for (int t = 0; t < 5; ++t) {
            // Centres run from -400 to 400 in steps of 200; tabs 180 wide leave gaps of 20 and end
            // at 490, inside the panel's half width of 500.
            Image& tab = Add(bg.transform(), "Tab" + std::to_string(t), {0.5f, 1}, {-400.0f + t * 200, -80}, {180, 90});
            tab.gameObject().AddComponent<Toggle>();
            Label(tab.transform(), "稀有", 36);
        }
        for (int i = 0; i < 9; ++i) {
            // Three columns and three rows, filled from the top: i = 5 is column 2, row 1, at
            // (300, 50). Cells of 260 leave gaps of 40.
            const Vec2 at{-300.0f + (i % 3) * 300, 350.0f - (i / 3) * 300};
            Image& cell = Add(bg.transform(), "Cell" + std::to_string(i), {0.5f, 0.5f}, at, {260, 260});
            cell.cornerRadius = 24;
            cell.gameObject().AddComponent<Button>();
            Add(cell.transform(), "Open", {0.5f, 0.5f}, {0, 0}, {200, 200}).sprite = "Skin_Good_" + std::to_string(i);
            Image& closed = Add(cell.transform(), "Closed", {0.5f, 0.5f}, {0, 0}, {200, 200});
            closed.sprite = "Skin_Good_" + std::to_string(i);
            // The flag is set on this image's own material, so the "Open" image with the same
            // picture keeps its normal look.
            closed.MakeMaterialUnique().silhouette = true;
            Image& frame = Add(cell.transform(), "Frame", {0.5f, 0.5f}, {0, 0}, {270, 270});
            frame.outlineWidth = 8;
            Image& badge = Add(cell.transform(), "Badge", {1, 1}, {-40, -30}, {90, 50});
            Label(badge.transform(), "Lv.10", 30);
        }
        for (int b = 0; b < 4; ++b) {
            Image& button = Add(bg.transform(), "Button" + std::to_string(b), {0.5f, 0}, {-300.0f + b * 200, 120}, {180, 100});
            button.gameObject().AddComponent<Button>();
            Label(button.transform(), "解锁 400", 34).outlineWidth = 3;
        }
        Label(bg.transform(), "1280", 56).shadowSoftness = 4;
        // The size is set before the first frame, so that frame already works on the full 1080 x
        // 1920 screen and the benchmarks start from a settled one.
        ui.SetScreenSize({1080, 1920});
        world.Frame(1 / 60.0f);
    }

    Image& Add(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& object = CreateUiObject(world, name, parent);
        object.GetComponent<RectTransform>()->Place(anchor, pos, size);
        return object.AddComponent<Image>();
    }
    Text& Label(Transform& parent, const std::string& text, float size) {
        GameObject& object = CreateUiObject(world, "Label", parent);
        // Fills the parent, so unlike Add it needs no position or size from the caller.
        object.GetComponent<RectTransform>()->Stretch();
        Text& label = object.AddComponent<Text>();
        label.text = text;
        label.fontSize = size;
        return label;
    }

    // Declared before the input and the UI because members are constructed in this order, and the
    // UI's constructor takes both. They are also destroyed before the world.
    World world;
    InputSystem input;
    UiSystem ui;
};

void BM_UiLayout(benchmark::State& state) {
    ShopScreen screen;
    // Nothing changes between iterations, so this is the cost of a layout pass over an unchanged
    // screen.
    for (auto _ : state) screen.ui.UpdateLayout();
}
BENCHMARK(BM_UiLayout);

void BM_UiBuildMesh(benchmark::State& state) {
    ShopScreen screen;
    // One mesh is reused by all iterations, as a running UI could do; the counters below read its
    // last build.
    UiMesh mesh;
    for (auto _ : state) {
        screen.ui.BuildMesh(mesh);
        benchmark::DoNotOptimize(mesh.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertices().size());
    state.counters["batches"] = static_cast<double>(mesh.batches().size());
}
BENCHMARK(BM_UiBuildMesh);

void BM_UiTapDispatch(benchmark::State& state) {
    ShopScreen screen;
    for (auto _ : state) {
        // Press and release share pointer id 1 and the same point, so they form a tap without a
        // drag. x = 540 is the middle of the 1080-wide screen, in line with the middle column of
        // cells.
        screen.input.InjectPointerDown(1, {540, 1300});
        screen.input.InjectPointerUp(1, {540, 1300});
        // One call handles both events, so an iteration covers a full press and release.
        screen.input.Input();
    }
}
BENCHMARK(BM_UiTapDispatch);

}  // namespace

BENCHMARK_MAIN();
