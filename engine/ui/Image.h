// An image: a picture by name from the sprite library, or, without one, a procedural panel (rounded
// corners, outline, soft drop shadow, vertical gradient) so screens look finished without artwork.
// A fill amount shows part of it: horizontally, vertically or as a radial sweep of 360 degrees.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiMaterial.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left, Right; vertical: Bottom, Top; radial: the side the sweep
// starts from (Bottom, Right, Top, Left).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class Image final : public Behaviour<Image, Graphic> {
public:
    // A picture of the sprite library; empty draws the procedural panel.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float cornerRadius = 0;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.25f};
    // Multiplies the colour at the top edge: a lighter top gives a button its bevel.
    Color topTint = Color::White();
    // A soft drop shadow: its blur radius (0: none), offset and colour.
    float shadowSoftness = 0;
    Vec2 shadowOffset{0, -8};
    Color shadowColor{0, 0, 0, 0.3f};

    // Shared until MakeMaterialUnique; null is the default material.
    std::shared_ptr<UiMaterial> material;
    // Gives this image its own copy of its material and returns it.
    UiMaterial& MakeMaterialUnique();

    // Size of the picture in pixels for preserveAspect (set by the renderer once it knows the sprite).
    void SetSpriteAspect(float widthOverHeight) { spriteAspect_ = widthOverHeight; }

    void Populate(UiMesh& mesh, const UiRect& rect) const override;

    // The part of a rect a fill shows, as a convex polygon (fills below 0 or above 1 are clamped).
    static std::vector<Vec2> FillPolygon(const UiRect& rect, FillMethod method, float amount, FillOrigin origin,
                                         bool clockwise);

private:
    float spriteAspect_ = 0;
};

}  // namespace engine
