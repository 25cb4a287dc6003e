/*
 * Turns an image's settings into polygons for the UI mesh. Populate fits the rect to the picture's
 * aspect, asks FillPolygon for the part to show, then adds either one textured polygon or the
 * panel's layers from back to front: shadow, outline, body. Each surface keeps its full rect while
 * the polygon covers just the filled part, so the two must not be confused when changing a layer.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Degrees run counterclockwise from the right, with y up. Bottom leaves the switch and shares the
// final return.
float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return 90;
        case FillOrigin::Left: return 180;
        case FillOrigin::Bottom: break;
    }
    return -90;
}

// The point where a ray from the centre at `degrees` leaves the rect, measured in the rect's own
// normalised square so that the corners sit at the diagonals.
Vec2 BoundaryPoint(const UiRect& r, float degrees) {
    const float a = degrees * kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Dividing by the larger component pushes the direction onto the unit square: 45 degrees gives
    // (1, 1), a corner, and 90 gives (0, 1), the middle of the top. The larger one is at least
    // about 0.7, so it is never zero.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    const Vec2 c = r.center();
    return {c.x + d.x / m * r.width * 0.5f, c.y + d.y / m * r.height * 0.5f};
}

}  // namespace

std::vector<Vec2> Image::FillPolygon(const UiRect& r, FillMethod method, float amount, FillOrigin origin,
                                     bool clockwise) {
    // An amount of 0 or less gives no points, which Populate takes as nothing to draw; method None
    // ignores the amount.
    const float f = Clamp01(amount);
    const auto rectPoints = [](const UiRect& p) {
        return std::vector<Vec2>{p.min(), {p.x, p.y + p.height}, p.max(), {p.x + p.width, p.y}};
    };
    if (method == FillMethod::None || f >= 1) return rectPoints(r);
    if (f <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            const float w = r.width * f;
            // A fill from the right keeps the right edge fixed: a quarter of a 100 wide rect at x
            // 0 starts at 75.
            return rectPoints({origin == FillOrigin::Right ? r.x + r.width - w : r.x, r.y, w, r.height});
        }
        case FillMethod::Vertical: {
            const float h = r.height * f;
            return rectPoints({r.x, origin == FillOrigin::Top ? r.y + r.height - h : r.y, r.width, h});
        }
        case FillMethod::Radial360: {
            // A fan from the centre: the start ray, every corner the sweep passes, the end ray.
            const float start = StartAngle(origin);
            const float sweep = (clockwise ? -360.0f : 360.0f) * f;
            // Half a clockwise turn from Left runs from 180 to 0. The first corner is floor(135 /
            // 90) * 90 + 45 = 135, then 45, and -45 lies past the end. The points are the centre,
            // left middle, both top corners and right middle.
            const float end = start + sweep;
            std::vector<Vec2> points{r.center(), BoundaryPoint(r, start)};
            const float step = clockwise ? -90.0f : 90.0f;
            // First corner diagonal past the start in the sweep's direction.
            float corner = clockwise ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f
                                     : std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
            for (; clockwise ? corner > end : corner < end; corner += step) points.push_back(BoundaryPoint(r, corner));
            points.push_back(BoundaryPoint(r, end));
            return points;
        }
        case FillMethod::None: break;
    }
    return rectPoints(r);
}

// Other holders of the old material keep it unchanged. Each call copies again, so a reference from
// an earlier call lasts only while something else holds that material.
UiMaterial& Image::MakeMaterialUnique() {
    material = std::make_shared<UiMaterial>(material ? *material : UiMaterial{});
    return *material;
}

void Image::Populate(UiMesh& mesh, const UiRect& fullRect) const {
    UiRect r = fullRect;
    // Without a known aspect the picture stretches over the whole rect. A square picture in a 200
    // by 100 rect becomes 100 wide, moved 50 to the right.
    if (preserveAspect && !sprite.empty() && spriteAspect_ > 0) {
        const float fitted = r.width / r.height;
        if (fitted > spriteAspect_) {
            const float w = r.height * spriteAspect_;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / spriteAspect_;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    const UiMaterial mat = material ? *material : UiMaterial{};
    const Color c = drawColor() * mat.tint;
    const std::vector<Vec2> shape = FillPolygon(r, fillMethod, fillAmount, fillOrigin, fillClockwise);
    if (shape.empty()) return;

    // A picture ignores the panel's corners, outline and shadow.
    if (!sprite.empty()) {
        UiSurface s;
        s.rect = r;
        s.color = c;
        s.colorTop = c * topTint;
        s.texture.kind = UiTextureKey::Kind::Sprite;
        s.texture.sprite = sprite;
        s.shade = mat.silhouette ? UiShade::Silhouette : UiShade::Texture;
        mesh.AddPolygon(s, shape);
        return;
    }

    // A radius over half the shorter side would make opposite corners overlap.
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
    const bool whole = fillMethod == FillMethod::None || fillAmount >= 1;
    if (shadowSoftness > 0 && shadowColor.a > 0) {
        UiSurface s;
        s.rect = {r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height};
        // Multiplying by the image's alpha lets the shadow fade along with it; the outline does
        // the same.
        s.color = s.colorTop = Color{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
        s.shade = UiShade::Shape;
        s.radius = radius;
        s.softness = shadowSoftness;
        if (whole) {
            // The blur reaches beyond the rect, so the drawn area is widened: softness 20 adds 30
            // on each side, turning a width of 100 into 160. The surface's rect keeps its size.
            const float m = shadowSoftness * 1.5f;
            mesh.AddRect(s, {s.rect.x - m, s.rect.y - m, s.rect.width + 2 * m, s.rect.height + 2 * m});
        } else {
            std::vector<Vec2> moved = shape;
            for (Vec2& p : moved) p = p + shadowOffset;
            mesh.AddPolygon(s, moved);
        }
    }
    UiSurface body;
    body.rect = r;
    body.shade = UiShade::Shape;
    body.radius = radius;
    if (outlineWidth > 0 && outlineColor.a > 0) {
        body.color = body.colorTop = Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
        mesh.AddPolygon(body, shape);
        // The outline is a full shape with the body laid over it, inset by w. Capping w at half
        // the shorter side keeps the inset from going negative, and reducing the radius equally
        // keeps the corners concentric: 12 with a width of 2 becomes 10.
        const float w = std::min(outlineWidth, std::min(r.width, r.height) * 0.5f);
        body.rect = {r.x + w, r.y + w, r.width - 2 * w, r.height - 2 * w};
        body.radius = std::max(0.0f, radius - w);
    }
    body.color = c;
    body.colorTop = c * topTint;
    // The polygon is still the outer one; the inset is carried by the body's rect and radius
    // alone.
    mesh.AddPolygon(body, shape);
}

}  // namespace engine
