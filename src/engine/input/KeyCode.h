#pragma once
// Keys the app reacts to. Escape doubles as the platform's back key.
namespace engine {

enum class KeyCode {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPeriod, KeypadMinus, KeypadPlus,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2,
    Count
};

// The digit a key stands for (Alpha0..9, Keypad0..9), or -1.
inline int KeyDigit(KeyCode k) {
    if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9) return static_cast<int>(k) - static_cast<int>(KeyCode::Alpha0);
    if (k >= KeyCode::Keypad0 && k <= KeyCode::Keypad9) return static_cast<int>(k) - static_cast<int>(KeyCode::Keypad0);
    return -1;
}

}  // namespace engine
