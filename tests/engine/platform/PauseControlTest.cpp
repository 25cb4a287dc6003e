// The windowed game's pause from the window's events: Esc both ways, a tap or click resumes and is taken
// whole, losing focus pauses but still reaches the game, and a paused game hears no input.
#include "engine/platform/PauseControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(PauseControl, EventsPauseAndResumeAndPausedInputGoesNowhere) {
    struct Step {
        SDL_Event event;
        bool taken;
        bool pausedAfter;
    };
    const std::vector<Step> steps = {
        {Of(SDL_MOUSEBUTTONDOWN), false, false},  // a running game's tap is the game's
        {Of(SDL_MOUSEBUTTONUP), false, false},
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), true, true},
        {Key(SDL_KEYDOWN, SDLK_ESCAPE, true), true, true},  // a held Esc does not flip back
        {Key(SDL_KEYUP, SDLK_ESCAPE), true, true},
        {Key(SDL_KEYDOWN, SDLK_LEFT), true, true},
        {Of(SDL_MOUSEMOTION), true, true},
        {Of(SDL_FINGERDOWN), true, false},  // a tap resumes...
        {Of(SDL_FINGERUP), true, false},    // ...and its release is taken with it
        {Of(SDL_FINGERUP), false, false},
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), false, true},  // the game still hears it (and saves)
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), false, true},  // and stays paused until told
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), true, false},
        {Key(SDL_KEYDOWN, SDLK_a), false, false},
    };
    engine::PauseControl pause;
    std::vector<bool> told;
    pause.SetListener([&](bool paused) { told.push_back(paused); });
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(pause.HandleEvent(steps[i].event), steps[i].taken) << "step " << i;
        EXPECT_EQ(pause.paused(), steps[i].pausedAfter) << "step " << i;
    }
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
