/*
 * Flattens the canvas hierarchy into a list of graphics in draw order, and uses that one list both
 * for drawing, front to back of the list, and for hit testing, from its end. Each item carries two
 * maps, one from layout alone for hits and one with visual scales for drawing. A press captures
 * its handler by pointer id, and later moves and the release go to that handler wherever the
 * pointer is. Both maps depend on UpdateLayout, so pointer downs, releases and Draw run it first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointerTarget.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {

UiSystem* g_current = nullptr;

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    UiAffine post;  // draw-only scaling of the enclosing elements
};

// Depth-first, parent before children, so children draw over their parent. The state is passed by
// value: what a branch changes reaches its descendants but not its siblings. An inactive object
// ends its whole branch.
void Walk(const Transform& t, WalkState state, std::vector<UiDrawItem>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return;
    for (const auto& group : object.GetComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        state.alpha *= group->alpha;
        // Once an enclosing group stops blocking, a group further down cannot turn it back on.
        state.blocks = state.blocks && group->blocksRaycasts;
    }
    const RectTransform* rt = object.GetComponent<RectTransform>().Get();
    if (rt) {
        state.alpha *= rt->visualAlpha();
        // The pivot is taken after the outer scales, where the element is actually drawn, and the
        // new scale is applied on top of them. With scale 0.9 about (100, 100), a child's point at
        // (200, 100) is drawn at (190, 100).
        if (rt->visualScale() != 1) {
            const UiAffine layout = rt->LocalToScreen();
            const Vec2 centre = state.post.Apply(layout.Apply(rt->rect().center()));
            state.post = UiAffine{}.ScaledAbout(centre, rt->visualScale()).After(state.post);
        }
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->isActiveAndEnabled()) continue;
            UiDrawItem item;
            item.graphic = graphic;
            item.rect = rt->rect();
            item.layout = rt->LocalToScreen();
            item.visual = state.post.After(item.layout);
            item.alpha = state.alpha;
            item.raycastable = graphic->raycastTarget && state.blocks;
            out.push_back(item);
        }
    }
    // Outside the RectTransform test, so a plain object between UI elements does not cut off its
    // children.
    for (const Transform* child : t.children()) Walk(*child, state, out);
}

}  // namespace

UiSystem::UiSystem(World& world, InputSystem* input) : world_(world), input_(input) {
    g_current = this;
    if (input_) input_->AddPointerHandler(*this, 0);
}

UiSystem::~UiSystem() {
    if (input_) input_->RemovePointerHandler(*this);
    // A newer system may have become current since, and it must stay so.
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::Current() { return g_current; }

void UiSystem::SetScreenSize(Vec2 size) {
    screen_ = size;
    if (input_) input_->SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

// With an input system its size wins over screen_, and it was handed over as whole pixels: a width
// of 1080.5 reads back as 1080.
Vec2 UiSystem::screenSize() const { return input_ ? input_->screenSize() : screen_; }

namespace {
std::vector<Canvas*> RootCanvases(const World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::Enabled())
        if (&c->world() == &world && RootCanvasOf(c->transform()) == c) out.push_back(c);
    // Stable, so canvases of equal sorting order keep the order of Canvas::Enabled() and do not
    // swap between frames.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}
}  // namespace

void UiSystem::UpdateLayout() {
    const Vec2 screen = screenSize();
    for (Canvas* canvas : RootCanvases(world_)) canvas->ApplyScreen(screen);
}

std::vector<UiDrawItem> UiSystem::Collect() const {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : RootCanvases(world_))
        if (canvas->gameObject().activeInHierarchy()) Walk(canvas->transform(), {}, items);
    return items;
}

UiSystem::Hit UiSystem::HitAt(Vec2 screen) const {
    const std::vector<UiDrawItem> items = Collect();
    Hit hit;
    // The last item drawn is on top, so the search runs backwards and stops at the first hit. It
    // tests against the layout map, so a button squashed by a press keeps its full touch area.
    for (auto it = items.rbegin(); it != items.rend() && !hit.graphic; ++it) {
        if (!it->raycastable || !it->layout.Invertible()) continue;
        if (it->graphic->HitTest(it->rect, it->layout.Inverse(screen))) hit.graphic = it->graphic;
    }
    // Climbs from the graphic to the nearest active handler. The canvas test comes after the
    // component loop, so a handler on the canvas object itself still counts, but nothing above it
    // does.
    for (const Transform* t = hit.graphic ? &hit.graphic->transform() : nullptr; t && !hit.handler; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (dynamic_cast<UiPointerTarget*>(component.get()) && component->isActiveAndEnabled()) {
                hit.handler = component.get();
                break;
            }
        }
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return hit;
}

Graphic* UiSystem::Raycast(Vec2 screen) const { return HitAt(screen).graphic; }
Component* UiSystem::PointerTargetAt(Vec2 screen) const { return HitAt(screen).handler; }

bool UiSystem::OnPointerDown(const PointerEvent& event) {
    UpdateLayout();
    const Hit hit = HitAt(event.position);
    if (!hit.graphic) return false;
    // Stored even when the handler is null: the tap is still swallowed, and the moves and release
    // that follow find an entry with nobody to tell.
    captured_[event.id] = Ref<Component>(hit.handler);
    if (auto* handler = dynamic_cast<UiPointerTarget*>(hit.handler))
        Guarded("UI pointer down", [&] { handler->OnUiPointerDown({event.id, event.position}); });
    return true;
}

void UiSystem::OnPointerMove(const PointerEvent& event) {
    const auto it = captured_.find(event.id);
    if (it == captured_.end() || !it->second) return;
    if (auto* handler = dynamic_cast<UiPointerTarget*>(it->second.Get()))
        Guarded("UI pointer drag", [&] { handler->OnUiPointerDrag({event.id, event.position}); });
}

void UiSystem::OnPointerUp(const PointerEvent& event) {
    const auto it = captured_.find(event.id);
    if (it == captured_.end()) return;
    // Copied because erase destroys the entry. Erasing before the callback means the handler runs
    // with the pointer already released.
    const Ref<Component> target = it->second;
    captured_.erase(it);
    if (!target) return;
    UpdateLayout();
    // Layout may have moved since the press, hence the update above. A phase other than Up is
    // never a click, even over the same widget.
    const bool over = event.phase == PointerPhase::Up && PointerTargetAt(event.position) == target.Get();
    if (auto* handler = dynamic_cast<UiPointerTarget*>(target.Get()))
        Guarded("UI pointer up", [&] { handler->OnUiPointerUp({event.id, event.position}, over); });
}

void UiSystem::BuildMesh(UiMesh& mesh) const {
    mesh.Clear();
    for (const UiDrawItem& item : Collect()) {
        // Must precede Populate, since the mesh applies the current transform and alpha to
        // geometry as it is added.
        mesh.SetTransform(item.visual, item.alpha);
        item.graphic->Populate(mesh, item.rect);
    }
}

void UiSystem::Render() { UpdateLayout(); }

void UiSystem::Draw(int viewportWidth, int viewportHeight) {
    UpdateLayout();
    // Pictures that keep their aspect learn it from the texture they will be drawn with.
    for (const UiDrawItem& item : Collect()) {
        auto* image = dynamic_cast<Image*>(item.graphic);
        if (!image || !image->preserveAspect || image->sprite.empty()) continue;
        // Runs before BuildMesh so the images are populated with the new aspect: 200 by 100 pixels
        // gives 2. The height test avoids dividing by zero, and a picture not found leaves the
        // image's aspect as it was.
        if (const auto sprite = renderer().FindSprite(image->sprite); sprite && sprite->pixelSize.y > 0)
            image->SetSpriteAspect(sprite->pixelSize.x / sprite->pixelSize.y);
    }
    BuildMesh(mesh_);
    renderer().Draw(mesh_, screenSize(), viewportWidth, viewportHeight);
}

}  // namespace engine

namespace engine {
UiRenderer& UiSystem::renderer() {
    if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
    return *renderer_;
}
}  // namespace engine
