#pragma once
// What the main window gains below the 2004 layout, at 96 dpi, for both
// front-ends: the 組 row under the entry while the table has a 組 condition
// (the keypad and 確認 move down by its height), and the deadline line
// across the foot of the client area while the table has exchange dates.

struct TLayoutBox {
    int Left, Top, Width, Height;  // a label's width is its caption's: 0
};

inline constexpr TLayoutBox KumiLabelAt{8, 61, 0, 12};
inline constexpr TLayoutBox KumiFieldAt{40, 56, 85, 24};
inline constexpr int KumiRowHeight = 28;
inline constexpr int KumiMaxCharacters = 8;  // "Ｂ１２４６組" and blanks

// The deadline line's left edge and height; it stands under the lower of
// the keypad's column and the group box, and the client area grows by it.
inline constexpr int DeadlineLeft = 8;
inline constexpr int DeadlineHeight = 20;
