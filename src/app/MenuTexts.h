#pragma once
// The main window's menu bar, for every front-end: each menu and its items
// in order, with their captions (UTF-8, the accelerator after "&") and
// shortcuts. A front-end binds each item to its command.

#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class TMenuItem {
    File, Open, Save, Overwrite, New, FromAnnouncement, Calendar, Edit, Record, Images, FileSeparator, Exit,
    Auto, Auto1, Auto2, Auto3, Auto4, Auto5, Auto6, Auto0,
    Help, Use, Readme, HelpSeparator, Version,
};

// A shortcut key: Ctrl with a letter, or a function key; neither: none.
struct TShortcut {
    bool Control = false;
    char Letter = 0;      // 'O'
    int FunctionKey = 0;  // 1 for F1
    bool Empty() const { return Letter == 0 && FunctionKey == 0; }
    friend bool operator==(const TShortcut&, const TShortcut&) = default;
};
// As a menu shows it: "Ctrl+O", "F1"; empty for none.
std::string ShortcutName(const TShortcut& shortcut);

struct TMenuItemText {
    TMenuItem Item;
    std::string_view Caption;  // "-": a separator
    TShortcut Shortcut = {};
    bool Separator() const { return Caption == "-"; }
};
struct TMenuText {
    TMenuItem Menu;
    std::string_view Caption;
    std::span<const TMenuItemText> Items;  // New: the submenu of the draws' tables
};
std::span<const TMenuText> MainMenu();
// An item's caption, wherever else the same command shows it.
std::string_view MenuCaption(TMenuItem item);

// The auto-check items' digit counts (0: no auto-check); none for any other item.
std::optional<int> AutoCheckDigitsOf(TMenuItem item);
