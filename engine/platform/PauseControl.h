// Whether the windowed game stands still, decided from the window's events: Esc pauses and resumes, a
// tap or click resumes, and losing focus pauses (the focus change itself still reaches the game). Each
// change is told to the listener, which shows or hides what says so.
#pragma once

#include <SDL_events.h>

#include <functional>
#include <utility>

namespace engine {

class PauseControl {
public:
    void SetListener(std::function<void(bool paused)> listener) { listener_ = std::move(listener); }
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // True when the pause took the event, so the game must not see it.
    bool HandleEvent(const SDL_Event& event);

private:
    bool paused_ = false;
    // The tap that resumed is taken whole: its release does not reach the game either.
    bool releaseOfResumingTap_ = false;
    std::function<void(bool)> listener_;
};

}  // namespace engine
