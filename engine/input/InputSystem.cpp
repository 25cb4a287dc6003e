/*
 * Gathers SDL events and injected input into one queue, then applies it in arrival order once per
 * call of Input(). Pointer presses are offered to the handlers in ascending order, and the one
 * that takes a press receives that pointer's moves and its end. Key changes are stamped with the
 * frame number, and the axis functions read the resulting held state. Nothing queued takes effect
 * before Input() runs.
 */
#include "engine/input/InputSystem.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>

#include "engine/core/Guard.h"

namespace engine {

namespace {
InputSystem* g_current = nullptr;
}

InputSystem::InputSystem() { g_current = this; }

InputSystem::~InputSystem() {
    // Destroying an older instance must not unset a newer one that has since become current.
    if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Current() { return g_current; }

void InputSystem::SetScreenSize(int width, int height) {
    SetView(0, 0, width, height, width, height);
}

void InputSystem::SetView(int x, int y, int width, int height, int windowWidth, int windowHeight) {
    // Sizes are raised to at least 1, so a window reported as 0 wide still gives a usable size.
    screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    window_ = {static_cast<float>(std::max(windowWidth, 1)), static_cast<float>(std::max(windowHeight, 1))};
    viewOrigin_ = {static_cast<float>(x), static_cast<float>(y)};
}

void InputSystem::QueuePointer(int id, PointerPhase phase, Vec2 position, PointerSource source) {
    // Each queued entry has room for both a pointer and a key; the kind decides which is read, so
    // the key here is only filler.
    queue_.push_back({Kind::Pointer, PointerEvent{id, phase, position, source}, Key::A, false});
}

void InputSystem::InjectPointerDown(int id, Vec2 position) {
    QueuePointer(id, PointerPhase::Down, position, PointerSource::Synthetic);
}
void InputSystem::InjectPointerMove(int id, Vec2 position) {
    QueuePointer(id, PointerPhase::Move, position, PointerSource::Synthetic);
}
void InputSystem::InjectPointerUp(int id, Vec2 position) {
    QueuePointer(id, PointerPhase::Up, position, PointerSource::Synthetic);
}
void InputSystem::InjectKey(Key key, bool down) { queue_.push_back({Kind::Key, {}, key, down}); }
void InputSystem::ReleaseAll() { queue_.push_back({Kind::ReleaseAll, {}, Key::A, false}); }

// Gives a finger the smallest free id from 1 up, since 0 is the mouse. With ids 1 and 2 down,
// lifting the first lets the next finger take 1 again. An unknown finger yields -1 unless create
// is set.
int InputSystem::FingerId(int64_t finger, bool create) {
    if (const auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    const auto taken = [&](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
    };
    int id = 1;
    while (taken(id)) ++id;
    fingers_[finger] = id;
    return id;
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    if (gamepad_.HandleEvent(event)) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL mirrors touches as mouse events; the finger events already carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            QueuePointer(0, event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                         FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                         PointerSource::Mouse);
            return;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so hovering queues nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return;
            QueuePointer(0, PointerPhase::Move,
                         FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                         PointerSource::Mouse);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // And mouse events as touches, which the mouse events already carry.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // Only a touch-down may assign an id; moves and lifts of an unknown finger are
            // dropped.
            const int id = FingerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return;
            const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            // The id is already copied out, so the queued release still carries it. A new finger
            // may reuse it at once, because the queue keeps the release ahead of the new press.
            if (phase == PointerPhase::Up) fingers_.erase(event.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units to match the mouse.
            QueuePointer(id, phase, FromWindow(event.tfinger.x * window_.x, event.tfinger.y * window_.y),
                         PointerSource::Touch);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) return;
            // The scancode becomes an index into the key table, so codes outside it are dropped.
            if (event.key.keysym.scancode >= 0 && event.key.keysym.scancode < kKeyTableSize)
                queue_.push_back({Kind::Key, {}, static_cast<Key>(event.key.keysym.scancode), event.type == SDL_KEYDOWN});
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(event.window.data1, event.window.data2);
            // Releases may go to another window once focus is gone, which would leave keys and
            // pointers held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default:
            return;
    }
}

void InputSystem::AddPointerHandler(PointerHandler& handler, int order) {
    // Adding a handler again moves it to the new order instead of listing it twice; it also loses
    // the pointers it had captured.
    RemovePointerHandler(handler);
    // A handler goes after those of equal order: adding 10 to 0, 10, 20 places it third.
    const auto at = std::upper_bound(handlers_.begin(), handlers_.end(), order,
                                     [](int o, const HandlerEntry& e) { return o < e.order; });
    handlers_.insert(at, {&handler, order});
}

void InputSystem::RemovePointerHandler(PointerHandler& handler) {
    std::erase_if(handlers_, [&](const HandlerEntry& e) { return e.handler == &handler; });
    // The entry stays with no taker, so the pointer is still tracked but its remaining events
    // reach nobody.
    for (auto& [_, taker] : captured_)
        if (taker == &handler) taker = nullptr;
}

void InputSystem::Input() {
    // Advanced before the events are applied, so key changes carry the number of the frame that
    // sees them.
    ++frame_;
    // Events queued by a handler while the queue is applied wait for the next frame.
    std::vector<Queued> events;
    events.swap(queue_);
    for (const Queued& q : events) {
        switch (q.kind) {
            case Kind::Pointer: ApplyPointer(q.pointer); break;
            case Kind::Key: ApplyKey(q.key, q.down); break;
            case Kind::ReleaseAll: ApplyReleaseAll(); break;
        }
    }
}

// Moves one pointer through its life: a press records it and finds a taker, moves update it, and a
// release or cancel forgets it. A cancel reaches the taker through OnPointerUp, told apart by its
// phase.
void InputSystem::ApplyPointer(const PointerEvent& event) {
    const bool known = pointers_.contains(event.id);
    if (event.phase == PointerPhase::Down) {
        if (known) {
            // A down without the up before it (a lost event): end the old press first.
            PointerEvent cancel = event;
            cancel.phase = PointerPhase::Cancel;
            // Recurses only once, since a cancel skips the press branch; it removes the old
            // entries before the new press is stored.
            ApplyPointer(cancel);
        }
        pointers_[event.id] = event.position;
        PointerHandler* taker = nullptr;
        // A handler may remove handlers while it runs: walk a copy.
        const std::vector<HandlerEntry> handlers = handlers_;
        for (const HandlerEntry& e : handlers) {
            bool took = false;
            Guarded("pointer down", [&] { took = e.handler->OnPointerDown(event); });
            if (took) {
                taker = e.handler;
                break;
            }
        }
        // Stored even when nobody took the press; later moves are then not offered to the handlers
        // again.
        captured_[event.id] = taker;
        return;
    }
    if (!known) return;  // a move or release of a pointer whose down we never saw
    pointers_[event.id] = event.position;
    PointerHandler* taker = captured_[event.id];
    if (event.phase == PointerPhase::Move) {
        if (taker) Guarded("pointer move", [&] { taker->OnPointerMove(event); });
        return;
    }
    // Both entries go before the callback, so the handler already finds the pointer released.
    pointers_.erase(event.id);
    captured_.erase(event.id);
    if (taker) Guarded("pointer up", [&] { taker->OnPointerUp(event); });
}

void InputSystem::ApplyKey(Key key, bool down) {
    KeyState& k = keys_[Index(key)];
    // A repeated down or up leaves the frame stamps alone, so a held key does not count as newly
    // pressed.
    if (k.held == down) return;
    k.held = down;
    (down ? k.downFrame : k.upFrame) = frame_;
}

void InputSystem::ApplyReleaseAll() {
    // Each cancel erases from pointers_, so the loop walks a copy.
    std::vector<std::pair<int, Vec2>> held(pointers_.begin(), pointers_.end());
    for (const auto& [id, position] : held) ApplyPointer({id, PointerPhase::Cancel, position, PointerSource::Synthetic});
    // A finger still on the screen is ignored from here until it touches down anew.
    fingers_.clear();
    for (int i = 0; i < kKeyTableSize; ++i)
        if (keys_[i].held) ApplyKey(static_cast<Key>(i), false);
}

Vec2 InputSystem::KeyAxis() const {
    // Two keys for one direction count once, and opposite directions cancel to 0.
    const auto held = [&](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    const Vec2 axis{held(Key::Right, Key::D) - held(Key::Left, Key::A), held(Key::Up, Key::W) - held(Key::Down, Key::S)};
    // Right and up give (1, 1), which is scaled to about (0.71, 0.71) so diagonals are no faster.
    return axis.Length() > 1.0f ? axis.Normalized() : axis;
}

Vec2 InputSystem::MoveAxis() const {
    const Vec2 keys = KeyAxis();
    // Keys replace the stick rather than add to it; if opposite keys cancel out, the stick is
    // used.
    return keys.Length() > 0.0f ? keys : GamepadStick();
}

}  // namespace engine
