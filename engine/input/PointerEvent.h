// One step of a pointer (the mouse's left button or one finger): where and in which phase. Positions are
// screen pixels with the origin at the bottom-left and y up, the convention of the whole UI. A handler
// that takes a pointer at its down step receives its moves and its release, and nobody else does.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };
enum class PointerSource { Mouse, Touch, Synthetic };

struct PointerEvent {
    // The mouse is pointer 0; fingers get 1, 2, ... while they touch; synthetic ids are the tests' own.
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
    PointerSource source = PointerSource::Mouse;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // True takes the pointer: its moves and its release come to this handler only.
    virtual bool OnPointerDown(const PointerEvent& event) = 0;
    virtual void OnPointerMove(const PointerEvent& /*event*/) {}
    // Release or cancel (a lost window, a disabled input): event.phase tells which.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
};

}  // namespace engine
