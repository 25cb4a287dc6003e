/*
 * Derives each element's local position from its parent's rect, its anchors and its pivot, and
 * carries the result down the hierarchy. Setters store their values and end in ApplyLayout, which
 * syncs a parent before its children. anchored_ and lastLocal_ work as a pair: the accepted offset
 * and the local position that goes with it, so a later difference is an outside move.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 XY(Vec3 v) { return {v.x, v.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>().Get() : nullptr;
}

Vec2 RectTransform::size() const {
    if (drivenSize_) return *drivenSize_;
    const RectTransform* parent = parentRect();
    const Vec2 parentSize = parent ? parent->size() : Vec2{};
    // Full-width anchors in a parent 200 wide with a size delta of -20 give 180; with equal
    // anchors the size delta is the size.
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

UiRect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return {};
    const UiRect pr = parent->rect();
    // The parent's rect is relative to its own pivot: 200 wide with pivot 0.5 starts at -100, so
    // anchors 0.25 and 0.75 lie at -50 and 50.
    const Vec2 lo = pr.min() + Mul(pr.size(), anchorMin_);
    const Vec2 hi = pr.min() + Mul(pr.size(), anchorMax_);
    return lo + Mul(hi - lo, pivot_);
}

Vec2 RectTransform::anchoredPosition() const {
    if (!synced_) return anchored_;
    // An offset of 10 written as local 60 reads as 15 once the Transform has moved to 65.
    return anchored_ + (XY(transform().localPosition()) - lastLocal_);
}

void RectTransform::SyncSelf() {
    if (drivenSize_) return;  // a root canvas places itself
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    // Must come before lastLocal_ is overwritten, or the outside move would be lost.
    anchored_ = anchoredPosition();
    const Vec2 target = AnchorReference() + anchored_;
    if (target != XY(local)) t.SetLocalPosition({target.x, target.y, local.z});
    lastLocal_ = target;
    synced_ = true;
}

void RectTransform::ApplyLayout() {
    SyncSelf();
    for (Transform* child : transform().children())
        if (auto rt = child->gameObject().GetComponent<RectTransform>()) rt->ApplyLayout();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // These two lines belong together: once the move is in anchored_, lastLocal_ must match the
    // current position, or SyncSelf would add the move again.
    anchored_ = anchoredPosition();
    lastLocal_ = XY(transform().localPosition());
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

void RectTransform::SetPivot(Vec2 pivot) {
    anchored_ = anchoredPosition();
    lastLocal_ = XY(transform().localPosition());
    pivot_ = pivot;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    sizeDelta_ = sizeDelta;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchored_ = position;
    // Rebasing here makes the difference zero, so the given position replaces any outside move
    // instead of adding to it.
    lastLocal_ = XY(transform().localPosition());
    synced_ = true;
    ApplyLayout();
}

void RectTransform::SetSize(Vec2 s) {
    const RectTransform* parent = parentRect();
    const Vec2 parentSize = parent ? parent->size() : Vec2{};
    SetSizeDelta(s - Mul(parentSize, anchorMax_ - anchorMin_));
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 s, Vec2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = s;
    SetAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Margins left 10 and right 30 with pivot 0.5 give a size delta of -40 and an offset of 5 - 15
    // = -10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // With the pivot p, the pivot sits at left + p * (width - left - right) from the parent's left edge.
    SetAnchoredPosition({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

UiAffine RectTransform::LocalToScreen() const {
    const Transform& t = transform();
    const Vec3 o = t.TransformPoint({0, 0, 0});
    // Subtracting the transformed origin from the unit points leaves the axes without the
    // translation.
    const Vec3 x = t.TransformPoint({1, 0, 0});
    const Vec3 y = t.TransformPoint({0, 1, 0});
    return {XY(o), XY(x - o), XY(y - o)};
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    const UiAffine m = LocalToScreen();
    const UiRect r = rect();
    return {m.Apply(r.min()), m.Apply({r.x, r.y + r.height}), m.Apply(r.max()), m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const UiAffine m = LocalToScreen();
    return m.Invertible() && rect().Contains(m.Inverse(screen));
}

GameObject& CreateUiObject(World& world, std::string name, Transform& parent) {
    GameObject& object = world.CreateObject(std::move(name), &parent);
    object.SetLayer(parent.gameObject().layer());
    object.AddComponent<RectTransform>();
    return object;
}

}  // namespace engine
