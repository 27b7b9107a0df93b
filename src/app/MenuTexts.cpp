/*
 * Holds the menu bar as constant tables and looks items up in them. MainMenu returns a span over
 * the static array Menus, whose entries view the item arrays, so callers own nothing and the views
 * last as long as the program. MenuCaption searches the same arrays, which keeps a command's
 * wording the same wherever it is shown.
 */
#include "app/MenuTexts.h"

namespace {

constexpr TShortcut Ctrl(char letter)
{
    return {true, letter, 0};
}

constexpr TMenuItemText FileItems[] = {
    {TMenuItem::Open, "構成をファイルから開く(&O)...", Ctrl('O')},
    {TMenuItem::Save, "この構成をファイルに保存(&S)...", Ctrl('S')},
    {TMenuItem::Overwrite, "上書き保存(&W)"},
    {TMenuItem::New, "新しい構成(&N)"},
    {TMenuItem::FromAnnouncement, "当せん番号を貼り付けて作成(&P)"},
    {TMenuItem::Calendar, "カレンダーに追加(&C)..."},
    {TMenuItem::Edit, "等級の編集(&E)..."},
    {TMenuItem::Record, "確認の記録(&L)...", Ctrl('L')},
    {TMenuItem::Images, "画像から読み取り(&I)..."},
    {TMenuItem::FileSeparator, "-"},
    {TMenuItem::Exit, "アプリケーションの終了(&X)"},
};
constexpr TMenuItemText AutoItems[] = {
    {TMenuItem::Auto1, "下１桁目で自動確認(&1)"}, {TMenuItem::Auto2, "下２桁目で自動確認(&2)"},
    {TMenuItem::Auto3, "下３桁目で自動確認(&3)"}, {TMenuItem::Auto4, "下４桁目で自動確認(&4)"},
    {TMenuItem::Auto5, "下５桁目で自動確認(&5)"}, {TMenuItem::Auto6, "６桁目で自動確認(&6)"},
    {TMenuItem::Auto0, "自動確認は行わない(&N)"},
};
constexpr TMenuItemText HelpItems[] = {
    {TMenuItem::Use, "使い方(&H)...", {false, 0, 1}},
    {TMenuItem::Readme, "説明ファイル(&R)..."},
    {TMenuItem::HelpSeparator, "-"},
    {TMenuItem::Version, "バージョン情報(&V)..."},
};
constexpr TMenuText Menus[] = {
    {TMenuItem::File, "ファイル(&F)", FileItems},
    {TMenuItem::Auto, "自動確認(&A)", AutoItems},
    {TMenuItem::Help, "ヘルプ(&H)", HelpItems},
};

} // namespace

std::string ShortcutName(const TShortcut& shortcut)
{
    // A function key wins over a letter, and Control is not named with it: {false, 0, 1} gives
    // "F1", {true, 'O', 0} gives "Ctrl+O".
    if (shortcut.FunctionKey > 0)
        return "F" + std::to_string(shortcut.FunctionKey);
    if (shortcut.Letter == 0)
        return {};
    return std::string(shortcut.Control ? "Ctrl+" : "") + shortcut.Letter;
}

std::span<const TMenuText> MainMenu()
{
    return Menus;
}

std::string_view MenuCaption(TMenuItem item)
{
    for (const TMenuText& menu : Menus) {
        // A menu's own title is tried before its items; separators match too and return "-".
        if (menu.Menu == item)
            return menu.Caption;
        for (const TMenuItemText& line : menu.Items)
            if (line.Item == item)
                return line.Caption;
    }
    return {};
}

std::optional<int> AutoCheckDigitsOf(TMenuItem item)
{
    if (item == TMenuItem::Auto0)
        return 0;
    // Relies on Auto1 to Auto6 being consecutive in the enum: Auto3 lies 2 after Auto1 and gives
    // 3.
    if (item >= TMenuItem::Auto1 && item <= TMenuItem::Auto6)
        return static_cast<int>(item) - static_cast<int>(TMenuItem::Auto1) + 1;
    return std::nullopt;
}
