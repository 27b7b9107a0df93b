#pragma once
// The main window's layout at 96 dpi, for both front-ends: its fixed
// controls as the 2004 window places them, and what it gains below: the 組 row under the entry while the table has a 組 condition
// (the keypad and 確認 move down by its height), and the deadline line
// across the foot of the client area while the table has exchange dates.

struct TLayoutBox {
    int Left, Top, Width, Height;  // a label's width is its caption's: 0
};

// The client area at its least, and the group box's margin to its right and
// bottom edges when the group box is larger.
inline constexpr int MainClientWidth = 341;
inline constexpr int MainClientHeight = 177;
inline constexpr int GroupBoxMargin = 8;

// The entry's labels (captions UTF-8) and field.
struct TFixedLabel {
    const char* Name;
    int Left, Top;
    const char* Caption;
};
inline constexpr TFixedLabel EntryLabelsAt[] = {
    {"Lab1", 8, 12, "下１桁～６桁:"},
    {"Lab2", 80, 12, "（"},
    {"Lab3", 108, 12, "桁）"},
};
inline constexpr TLayoutBox EntryAt{8, 28, 117, 24};

// The keypad in tab order: the calculator's rows 7 8 9, 4 5 6, 1 2 3, then
// 0; each key 37 x 25. Then 確認 and the group box.
struct TKeypadKey {
    int Digit;
    int Left, Top;
};
inline constexpr TKeypadKey KeypadKeysAt[] = {
    {7, 8, 60},  {8, 48, 60},  {9, 88, 60},  {4, 8, 88}, {5, 48, 88},
    {6, 88, 88}, {1, 8, 116}, {2, 48, 116}, {3, 88, 116}, {0, 8, 144},
};
inline constexpr int KeypadKeyWidth = 37;
inline constexpr int KeypadKeyHeight = 25;
inline constexpr TLayoutBox OkAt{48, 144, 77, 25};
inline constexpr TLayoutBox GroupBoxAt{132, 8, 201, 161};

inline constexpr TLayoutBox KumiLabelAt{8, 61, 0, 12};
inline constexpr TLayoutBox KumiFieldAt{40, 56, 85, 24};
inline constexpr int KumiRowHeight = 28;
inline constexpr int KumiMaxCharacters = 8;  // "Ｂ１２４６組" and blanks

// The deadline line's left edge and height; it stands under the lower of
// the keypad's column and the group box, and the client area grows by it.
inline constexpr int DeadlineLeft = 8;
inline constexpr int DeadlineHeight = 20;
