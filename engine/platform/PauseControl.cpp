/*
 * Keeps the paused state and decides for each SDL event whether the pause consumes it, which
 * HandleEvent reports as true. Escape, a tap and loss of focus all change the state through
 * SetPaused, which informs the listener.
 */
#include "engine/platform/PauseControl.h"

#include "engine/core/Log.h"

namespace engine {

void PauseControl::SetPaused(bool paused) {
    // The listener hears only real changes; losing focus while already paused does nothing.
    if (paused == paused_) return;
    paused_ = paused;
    Log::Info(paused_ ? "Paused (Esc or a tap to resume)" : "Resumed");
    if (listener_) listener_(paused_);
}

bool PauseControl::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // A held Escape sends repeats, which would otherwise flip the pause back and forth.
            if (event.key.repeat || event.key.keysym.sym != SDLK_ESCAPE) return paused_;
            SetPaused(!paused_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            if (!paused_) return false;
            SetPaused(false);
            // By the time this press is released paused_ is false, so the flag is what keeps the
            // release from arriving without its press.
            releaseOfResumingTap_ = true;
            return true;
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
            if (releaseOfResumingTap_) {
                releaseOfResumingTap_ = false;
                return true;
            }
            return paused_;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
            return false;
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Input of a game that stands still goes nowhere.
            return paused_;
        default:
            return false;
    }
}

}  // namespace engine
