/*
 * Ties the engine's component classes to the names content uses for them. The EnumNames tables
 * pair enumerators with text, the FieldsOf structs bind field keys to members or to getter and
 * setter pairs, and RegisterEngineComponents enters each described class in the ComponentRegistry
 * under its type name. The specialisations must stand ahead of the code that uses them, because
 * C++ requires a template specialisation to be declared before a use that would instantiate it. A
 * new component therefore needs a FieldsOf struct above the registration function and a Register
 * line inside it.
 */
#include "engine/platform/EngineComponents.h"

#include <string_view>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldList.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WaterSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/CameraImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualJoystick.h"

// Names for the shape field of ParticleBurst. An enumerator added to Shape needs a pair here as
// well, since the table is written out by hand and does not follow the enum.
template <>
struct engine::EnumNames<engine::ParticleBurst::Shape> {
    using T = engine::ParticleBurst::Shape;
    static constexpr std::pair<T, std::string_view> values[] = {{T::Star, "Star"}, {T::Confetti, "Confetti"}, {T::Dot, "Dot"}};
};

// The nine names cover three rows by three columns, with the row first: UpperRight is the top row
// and the right column. Text uses them for its alignment field.
template <>
struct engine::EnumNames<engine::TextAnchor> {
    using T = engine::TextAnchor;
    static constexpr std::pair<T, std::string_view> values[] = {
        {T::UpperLeft, "UpperLeft"},   {T::UpperCenter, "UpperCenter"}, {T::UpperRight, "UpperRight"},
        {T::MiddleLeft, "MiddleLeft"}, {T::MiddleCenter, "MiddleCenter"}, {T::MiddleRight, "MiddleRight"},
        {T::LowerLeft, "LowerLeft"},   {T::LowerCenter, "LowerCenter"}, {T::LowerRight, "LowerRight"}};
};

// Names for Image's fillMethod. None is a value with a name of its own, so content can state it
// outright.
template <>
struct engine::EnumNames<engine::FillMethod> {
    using T = engine::FillMethod;
    static constexpr std::pair<T, std::string_view> values[] = {
        {T::None, "None"}, {T::Horizontal, "Horizontal"}, {T::Vertical, "Vertical"}, {T::Radial360, "Radial360"}};
};

// Names for Camera's clearFlags. Despite the plural, the table lists single choices and has no
// entry for a combination of them.
template <>
struct engine::EnumNames<engine::Camera::ClearFlags> {
    using T = engine::Camera::ClearFlags;
    static constexpr std::pair<T, std::string_view> values[] = {
        {T::Skybox, "Skybox"}, {T::SolidColor, "SolidColor"}, {T::DepthOnly, "DepthOnly"}, {T::Nothing, "Nothing"}};
};

namespace engine {

// The key strings are what content is written against, separately from the C++ names. Renaming a
// member only needs the pointer changed here, while changing a key also means changing the content
// that uses it.
template <>
struct FieldsOf<MeshRenderer> {
    static void Describe(FieldList<MeshRenderer>& f) {
        f("mesh", &MeshRenderer::mesh);
        f("color", &MeshRenderer::color);
        f("castShadows", &MeshRenderer::castShadows);
        f("receiveShadows", &MeshRenderer::receiveShadows);
        f("meshOffset", &MeshRenderer::meshOffset);
        f("meshRotation", &MeshRenderer::meshRotation);
        f("meshScale", &MeshRenderer::meshScale);
    }
};

// Plain members are bound by address, so a value goes straight into the component and no setter
// runs. A field that needs more than an assignment has to be bound with Property instead, as the
// Rigidbody ones are.
template <>
struct FieldsOf<SpriteRenderer> {
    static void Describe(FieldList<SpriteRenderer>& f) {
        f("sprite", &SpriteRenderer::sprite);
        f("color", &SpriteRenderer::color);
        f("flipX", &SpriteRenderer::flipX);
        f("flipY", &SpriteRenderer::flipY);
        f("size", &SpriteRenderer::size);
        f("preserveAspect", &SpriteRenderer::preserveAspect);
    }
};

template <>
struct FieldsOf<WaterSurface> {
    static void Describe(FieldList<WaterSurface>& f) {
        f("size", &WaterSurface::size);
        // The range starts at 1, so a resolution of 0 lies outside it, and 1024 is the largest
        // value allowed. The wave and colour fields around it carry no range.
        f("resolution", &WaterSurface::resolution).Within(1, 1024);
        f("shallowColor", &WaterSurface::shallowColor);
        f("deepColor", &WaterSurface::deepColor);
        f("waveHeight", &WaterSurface::waveHeight);
        f("waveLength", &WaterSurface::waveLength);
        f("waveSpeed", &WaterSurface::waveSpeed);
        f("opacity", &WaterSurface::opacity);
    }
};

template <>
struct FieldsOf<ParticleBurst> {
    static void Describe(FieldList<ParticleBurst>& f) {
        f("shape", &ParticleBurst::shape);
        // Zero is inside the range, so a burst with no particles is valid content; 10000 is the
        // upper limit.
        f("count", &ParticleBurst::count).Within(0, 10000);
        f("colors", &ParticleBurst::colors);
        // The Min and Max keys of speed, size and lifetime are bound as independent fields. This
        // description does not compare them, so an edit to one of a pair should be checked against
        // the other.
        f("speedMin", &ParticleBurst::speedMin);
        f("speedMax", &ParticleBurst::speedMax);
        f("spreadAngle", &ParticleBurst::spreadAngle);
        f("gravity", &ParticleBurst::gravity);
        f("drag", &ParticleBurst::drag);
        f("sizeMin", &ParticleBurst::sizeMin);
        f("sizeMax", &ParticleBurst::sizeMax);
        f("endSizeFactor", &ParticleBurst::endSizeFactor);
        f("lifetimeMin", &ParticleBurst::lifetimeMin);
        f("lifetimeMax", &ParticleBurst::lifetimeMax);
        f("maxSpin", &ParticleBurst::maxSpin);
        // Limited separately from count: each range looks at its own field and not at the product
        // of the two.
        f("bursts", &ParticleBurst::bursts).Within(0, 1000);
        f("burstInterval", &ParticleBurst::burstInterval);
        f("playOnEnable", &ParticleBurst::playOnEnable);
    }
};

template <>
struct FieldsOf<Camera> {
    static void Describe(FieldList<Camera>& f) {
        f("fieldOfView", &Camera::fieldOfView);
        f("nearClipPlane", &Camera::nearClipPlane);
        f("farClipPlane", &Camera::farClipPlane);
        f("depth", &Camera::depth);
        f("backgroundColor", &Camera::backgroundColor);
        f("followVirtualCameras", &Camera::followVirtualCameras);
        // A mask of layers 0 to 31: bit n shows layer n.
        f("cullingMask", &Camera::cullingMask);
        // Its enumerators have their names in the EnumNames table for ClearFlags above.
        f("clearFlags", &Camera::clearFlags);
        f("targetTexture", &Camera::targetTexture);
        f("targetSize", &Camera::targetSize);
    }
};

// The key fieldOfView appears in Camera too. Each FieldList belongs to one component type, so the
// two keys bind different members and do not clash.
template <>
struct FieldsOf<VirtualCamera> {
    static void Describe(FieldList<VirtualCamera>& f) {
        f("priority", &VirtualCamera::priority);
        f("follow", &VirtualCamera::follow);
        f("lookAt", &VirtualCamera::lookAt);
        f("followOffset", &VirtualCamera::followOffset);
        f("fieldOfView", &VirtualCamera::fieldOfView);
        f("damping", &VirtualCamera::damping);
    }
};

// Every field here is a Property: the value is read through the getter and written through the
// setter. Binding a member directly would skip whatever work the setter does when the body
// changes.
template <>
struct FieldsOf<Rigidbody> {
    static void Describe(FieldList<Rigidbody>& f) {
        f.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass);
        f.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic);
        f.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
        f.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
        f.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
        f.Property("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints);
        f.Property("interpolate", &Rigidbody::interpolate, &Rigidbody::SetInterpolate);
    }
};

// The part shared by the three collider types. It is a template because FieldList<BoxCollider> and
// FieldList<SphereCollider> are unrelated types, even though both colliders derive from Collider.
// A field added here reaches the box, the sphere and the capsule at once.
template <class C>
void DescribeCollider(FieldList<C>& f) {
    f.Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger);
    f.Property("center", &Collider::center, &Collider::SetCenter);
}

template <>
struct FieldsOf<BoxCollider> {
    static void Describe(FieldList<BoxCollider>& f) {
        // The shared collider fields go into the same list as the box's own, so content sees
        // isTrigger, center and size side by side with no nesting.
        DescribeCollider(f);
        f.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
    }
};

template <>
struct FieldsOf<SphereCollider> {
    static void Describe(FieldList<SphereCollider>& f) {
        DescribeCollider(f);
        f.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    }
};

// Radius and height are separate properties with separate setters. Nothing in this description
// relates one to the other.
template <>
struct FieldsOf<CapsuleCollider> {
    static void Describe(FieldList<CapsuleCollider>& f) {
        DescribeCollider(f);
        f.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
        f.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
        f.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
    }
};

// Canvas fields are written directly, without setters, so code that depends on them has to read
// the members when it needs them.
template <>
struct FieldsOf<Canvas> {
    static void Describe(FieldList<Canvas>& f) {
        f("referenceResolution", &Canvas::referenceResolution);
        f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        f("sortingOrder", &Canvas::sortingOrder);
    }
};

template <>
struct FieldsOf<RectTransform> {
    static void Describe(FieldList<RectTransform>& f) {
        // SetAnchors takes both corners, so each lambda passes the other corner's present value
        // along. Starting from min (0.5, 0.5) and max (0.5, 0.5), an anchorMin of (0, 0) calls
        // SetAnchors with (0, 0) and (0.5, 0.5); an anchorMax of (1, 1) after it calls SetAnchors
        // with (0, 0) and (1, 1). Content that gives only one corner leaves the other as it was.
        f.Property("anchorMin", &RectTransform::anchorMin,
                   [](RectTransform& t, Vec2 v) { t.SetAnchors(v, t.anchorMax()); });
        f.Property("anchorMax", &RectTransform::anchorMax,
                   [](RectTransform& t, Vec2 v) { t.SetAnchors(t.anchorMin(), v); });
        f.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
        f.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
        f.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    }
};

// The fields of the Graphic base, shared by Image, CameraImage, Text and VirtualJoystick. As with
// the colliders, it is a template so that the base members can be added to each type's own list.
template <class G>
void DescribeGraphic(FieldList<G>& f) {
    f("color", &Graphic::color);
    f("raycastTarget", &Graphic::raycastTarget);
}

// The silhouette key has no member of that name in the binding; it stands for a flag in the
// material. It reads as false when the image has no material. Writing it calls MakeMaterialUnique
// first, even for false, so that the flag is not changed on a material other images use.
template <>
struct FieldsOf<Image> {
    static void Describe(FieldList<Image>& f) {
        DescribeGraphic(f);
        f("sprite", &Image::sprite);
        f("fillMethod", &Image::fillMethod);
        f("fillAmount", &Image::fillAmount);
        f("preserveAspect", &Image::preserveAspect);
        f("cornerRadius", &Image::cornerRadius);
        f("outlineWidth", &Image::outlineWidth);
        f("outlineColor", &Image::outlineColor);
        f("topTint", &Image::topTint);
        f("shadowSoftness", &Image::shadowSoftness);
        f("shadowOffset", &Image::shadowOffset);
        f("shadowColor", &Image::shadowColor);
        // The picture's shape filled with the colour (a locked item's dark shape), through the
        // image's own material.
        f.Property(
            "silhouette", [](const Image& image) { return image.material && image.material->silhouette; },
            [](Image& image, bool on) { image.MakeMaterialUnique().silhouette = on; });
    }
};

template <>
struct FieldsOf<CameraImage> {
    static void Describe(FieldList<CameraImage>& f) {
        DescribeGraphic(f);
        f("camera", &CameraImage::camera);
    }
};

// The outline and shadow keys match those of Image but are bound again here. They are not part of
// DescribeGraphic, which also serves CameraImage and VirtualJoystick, so a change to this group
// has to be made in both places.
template <>
struct FieldsOf<Text> {
    static void Describe(FieldList<Text>& f) {
        DescribeGraphic(f);
        f("text", &Text::text);
        f("fontSize", &Text::fontSize);
        f("alignment", &Text::alignment);
        f("lineSpacing", &Text::lineSpacing);
        f("wrap", &Text::wrap);
        f("outlineWidth", &Text::outlineWidth);
        f("outlineColor", &Text::outlineColor);
        f("shadowSoftness", &Text::shadowSoftness);
        f("shadowOffset", &Text::shadowOffset);
        f("shadowColor", &Text::shadowColor);
    }
};

// Everything bound here comes from the Selectable base. Toggle repeats the same three lines, so a
// new Selectable field has to be added to both.
template <>
struct FieldsOf<Button> {
    static void Describe(FieldList<Button>& f) {
        f("interactable", &Selectable::interactable);
        f("targetGraphic", &Selectable::targetGraphic);
        f("pressedScale", &Selectable::pressedScale);
    }
};

template <>
struct FieldsOf<Toggle> {
    static void Describe(FieldList<Toggle>& f) {
        f("interactable", &Selectable::interactable);
        f("targetGraphic", &Selectable::targetGraphic);
        f("pressedScale", &Selectable::pressedScale);
        f("graphic", &Toggle::graphic);
        f("offGraphic", &Toggle::offGraphic);
        f("group", &Toggle::group);
        // Bound to SetIsOnWithoutNotify, so that setting the state from content does not count as
        // a change to be announced to listeners.
        f.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    }
};

// A component in its own right, with its own Register line below, although it has a single field.
template <>
struct FieldsOf<ToggleGroup> {
    static void Describe(FieldList<ToggleGroup>& f) { f("allowSwitchOff", &ToggleGroup::allowSwitchOff); }
};

// The key interactable is also used by Button and Toggle, but there it binds Selectable's member
// and here the group's own.
template <>
struct FieldsOf<CanvasGroup> {
    static void Describe(FieldList<CanvasGroup>& f) {
        f("alpha", &CanvasGroup::alpha);
        f("interactable", &CanvasGroup::interactable);
        f("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

template <>
struct FieldsOf<PulseAnimation> {
    static void Describe(FieldList<PulseAnimation>& f) {
        f("duration", &PulseAnimation::duration);
        f("fromScale", &PulseAnimation::fromScale);
        f("toScale", &PulseAnimation::toScale);
        f("fadeIn", &PulseAnimation::fadeIn);
        f("playOnEnable", &PulseAnimation::playOnEnable);
    }
};

// Adds the Graphic fields first, so color and raycastTarget belong to the joystick as well;
// knobColor is a further colour beside that one.
template <>
struct FieldsOf<VirtualJoystick> {
    static void Describe(FieldList<VirtualJoystick>& f) {
        DescribeGraphic(f);
        f("stickName", &VirtualJoystick::stickName);
        f("radius", &VirtualJoystick::radius);
        f("deadZone", &VirtualJoystick::deadZone);
        f("dynamic", &VirtualJoystick::dynamic);
        f("restPoint", &VirtualJoystick::restPoint);
        f("highestCentre", &VirtualJoystick::highestCentre);
        f("showWhenIdle", &VirtualJoystick::showWhenIdle);
        f("keysAndGamepad", &VirtualJoystick::keysAndGamepad);
        f("baseSprite", &VirtualJoystick::baseSprite);
        f("knobSprite", &VirtualJoystick::knobSprite);
        f("knobColor", &VirtualJoystick::knobColor);
    }
};

// Call this before reading content that names one of these components. Each string is the type
// name content uses, and each class needs its FieldsOf struct above. Registration is explicit, so
// a component that is described but not listed here is not registered by this function.
void RegisterEngineComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<engine::MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<engine::SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<engine::WaterSurface>("WaterSurface");
    ComponentRegistry::Register<engine::ParticleBurst>("ParticleBurst");
    ComponentRegistry::Register<engine::Camera>("Camera");
    ComponentRegistry::Register<engine::VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<engine::Rigidbody>("Rigidbody");
    ComponentRegistry::Register<engine::BoxCollider>("BoxCollider");
    ComponentRegistry::Register<engine::SphereCollider>("SphereCollider");
    ComponentRegistry::Register<engine::CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<engine::Canvas>("Canvas");
    ComponentRegistry::Register<engine::RectTransform>("RectTransform");
    ComponentRegistry::Register<engine::Image>("Image");
    ComponentRegistry::Register<engine::Text>("Text");
    ComponentRegistry::Register<engine::Button>("Button");
    ComponentRegistry::Register<engine::Toggle>("Toggle");
    ComponentRegistry::Register<engine::ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<engine::CameraImage>("CameraImage");
    ComponentRegistry::Register<engine::CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<engine::PulseAnimation>("PulseAnimation");
    ComponentRegistry::Register<engine::VirtualJoystick>("VirtualJoystick");
}

}  // namespace engine
