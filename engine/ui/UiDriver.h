// Drives the UI as a player would, for tests and the autoplayer: taps on a widget found by its object
// path or by the label of its text, through the real input path (the taps are queued in the input
// system and reach the widgets at the next frame's input phase).
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Button;
class InputSystem;
class RectTransform;
class World;

// Screen position of an element's rect centre.
Vec2 ScreenCentreOf(const RectTransform& element);
// Pointer down and up at a screen point (pointer id 90, well clear of mouse and fingers).
void QueueTap(InputSystem& input, Vec2 screen);
// A tap at the centre of the active object at `path`; false when there is none or it has no layout.
bool QueueTapOn(World& world, InputSystem& input, std::string_view path);
// The first active button whose own or descendant text reads `label`, or null.
Button* FindButtonByLabel(World& world, std::string_view label);

}  // namespace engine
