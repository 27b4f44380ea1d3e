#pragma once

class QKeyEvent;

namespace quertix {

// The key code a form's KeyPress receives for a key: Enter 13, Backspace 8, Ctrl+letter
// 1 to 26, otherwise the typed character's byte in the 8-bit code page.
inline constexpr int kSinKeyPress = -1; // not a character key (arrows, Delete, F-keys...)
inline constexpr int kSinCodigo = -2;   // a character the code page cannot hold

int KeyAsciiDe(const QKeyEvent* evento);

} // namespace quertix
