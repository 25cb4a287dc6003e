// The keys the game and its development aids read, named after what is printed on them. Values are
// SDL scancodes (layout-independent positions), so WASD steers the same on every keyboard layout.
#pragma once

#include <SDL_scancode.h>

namespace engine {

enum class Key : int {
    A = SDL_SCANCODE_A, B = SDL_SCANCODE_B, C = SDL_SCANCODE_C, D = SDL_SCANCODE_D, E = SDL_SCANCODE_E,
    F = SDL_SCANCODE_F, G = SDL_SCANCODE_G, H = SDL_SCANCODE_H, I = SDL_SCANCODE_I, J = SDL_SCANCODE_J,
    K = SDL_SCANCODE_K, L = SDL_SCANCODE_L, M = SDL_SCANCODE_M, N = SDL_SCANCODE_N, O = SDL_SCANCODE_O,
    P = SDL_SCANCODE_P, Q = SDL_SCANCODE_Q, R = SDL_SCANCODE_R, S = SDL_SCANCODE_S, T = SDL_SCANCODE_T,
    U = SDL_SCANCODE_U, V = SDL_SCANCODE_V, W = SDL_SCANCODE_W, X = SDL_SCANCODE_X, Y = SDL_SCANCODE_Y,
    Z = SDL_SCANCODE_Z,
    Num1 = SDL_SCANCODE_1, Num2 = SDL_SCANCODE_2, Num3 = SDL_SCANCODE_3, Num4 = SDL_SCANCODE_4,
    Num5 = SDL_SCANCODE_5, Num6 = SDL_SCANCODE_6, Num7 = SDL_SCANCODE_7, Num8 = SDL_SCANCODE_8,
    Num9 = SDL_SCANCODE_9, Num0 = SDL_SCANCODE_0,
    Return = SDL_SCANCODE_RETURN, Escape = SDL_SCANCODE_ESCAPE, Backspace = SDL_SCANCODE_BACKSPACE,
    Tab = SDL_SCANCODE_TAB, Space = SDL_SCANCODE_SPACE,
    F1 = SDL_SCANCODE_F1, F2 = SDL_SCANCODE_F2, F3 = SDL_SCANCODE_F3, F4 = SDL_SCANCODE_F4,
    F5 = SDL_SCANCODE_F5, F6 = SDL_SCANCODE_F6, F7 = SDL_SCANCODE_F7, F8 = SDL_SCANCODE_F8,
    F9 = SDL_SCANCODE_F9, F10 = SDL_SCANCODE_F10, F11 = SDL_SCANCODE_F11, F12 = SDL_SCANCODE_F12,
    Right = SDL_SCANCODE_RIGHT, Left = SDL_SCANCODE_LEFT, Down = SDL_SCANCODE_DOWN, Up = SDL_SCANCODE_UP,
};

// One past the largest key value: the size of a table indexed by key.
constexpr int kKeyTableSize = SDL_NUM_SCANCODES;

}  // namespace engine
