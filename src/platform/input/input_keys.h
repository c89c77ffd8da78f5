#pragma once
// The keyboard's keys by their position (the game's own names, for scripts and bindings).
#include <string>
#include <string_view>

namespace furrow {

enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Escape, Return, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl,
  Left, Right, Up, Down, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// "w", "space", "escape", "left", "f12"...; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace furrow
