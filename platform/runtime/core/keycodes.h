#pragma once

// Key codes: a key number with modifier bits above it, so that Alt+F12 is one value.

namespace rt::key {

inline constexpr int AltPressed = 0x0400;
inline constexpr int CtrlPressed = 0x0800;
inline constexpr int ShiftPressed = 0x0100;

inline constexpr int Enter = 0x0D;
inline constexpr int Escape = 0x1B;
inline constexpr int F1 = 0x70;
inline constexpr int F11 = 0x7A;
inline constexpr int F12 = 0x7B;
inline constexpr int MouseLeft = 0x01;
inline constexpr int MouseLeft2 = 0x05;

inline constexpr int AltF11 = AltPressed | F11;
inline constexpr int AltF12 = AltPressed | F12;

}  // namespace rt::key
