/*
 * Walks the table returned by MainMenu() and checks rules that hold across its entries rather than
 * single captions: distinct accelerators, the list of shortcuts, and the digit counts of the
 * auto-check items. The last two gather what they find in menu order, so moving an item can fail
 * them too.
 */
#include "app/MenuTexts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// The letter after "&", upper-cased; 0 when the caption has none.
char Accelerator(std::string_view caption)
{
    // A "&" at the very end has no letter after it and counts as none. The cast keeps toupper
    // defined for bytes of 0x80 and up.
    const std::size_t at = caption.find('&');
    return at == std::string_view::npos || at + 1 >= caption.size()
               ? 0
               : static_cast<char>(std::toupper(static_cast<unsigned char>(caption[at + 1])));
}

TEST(MenuTextsTest, EveryMenuAndItemHasAnAcceleratorOfItsOwnWithinItsMenu)
{
    std::set<char> bar;
    for (const TMenuText& menu : MainMenu()) {
        EXPECT_TRUE(bar.insert(Accelerator(menu.Caption)).second) << menu.Caption;
        // A fresh set for each menu, so two menus may use the same letter.
        std::set<char> items;
        for (const TMenuItemText& item : menu.Items)
            if (!item.Separator()) {
                const char letter = Accelerator(item.Caption);
                EXPECT_NE(letter, 0) << item.Caption;
                EXPECT_TRUE(items.insert(letter).second) << item.Caption;
            }
    }
    // The first caption without a letter still inserts its 0 successfully, so only this line
    // catches it.
    EXPECT_EQ(bar.count(0), 0u);
}

TEST(MenuTextsTest, ShortcutsAreTheFourOfTheWindowEachOnce)
{
    struct TCase {
        TMenuItem Item;
        std::string Name;
    };
    const std::vector<TCase> expected{
        {TMenuItem::Open, "Ctrl+O"}, {TMenuItem::Save, "Ctrl+S"}, {TMenuItem::Record, "Ctrl+L"}, {TMenuItem::Use, "F1"}};
    std::vector<TCase> found;
    for (const TMenuText& menu : MainMenu())
        for (const TMenuItemText& item : menu.Items)
            if (!item.Shortcut.Empty())
                found.push_back({item.Item, ShortcutName(item.Shortcut)});
    // Stops here on a mismatch, as the loop below indexes both lists by the same i.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].Item, expected[i].Item) << i;
        EXPECT_EQ(found[i].Name, expected[i].Name) << i;
    }
    EXPECT_EQ(ShortcutName({}), "");
}

TEST(MenuTextsTest, TheAutoCheckItemsChooseEachCountOnceInTheirMenu)
{
    std::vector<int> counts;
    for (const TMenuText& menu : MainMenu())
        for (const TMenuItemText& item : menu.Items)
            if (const std::optional<int> digits = AutoCheckDigitsOf(item.Item)) {
                EXPECT_EQ(menu.Menu, TMenuItem::Auto) << item.Caption;
                counts.push_back(*digits);
            }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(AutoCheckDigitsOf(TMenuItem::Open), std::nullopt);
    EXPECT_EQ(AutoCheckDigitsOf(TMenuItem::Auto), std::nullopt);
}

} // namespace
