#include "win32/DigitField.h"

#include "Clipboard.h"
#include "win32/Win32Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bare parent window for the fields, passing on their changes as the main window does.
class DigitFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW parentClass{};
        parentClass.lpfnWndProc = &ParentProc;
        parentClass.hInstance = GetModuleHandleW(nullptr);
        parentClass.lpszClassName = L"DigitFieldTestParent";
        // From the second test in a process on, this fails because the class exists, and
        // CreateWindowExW uses the one already registered.
        RegisterClassW(&parentClass);
        Parent = CreateWindowExW(0, L"DigitFieldTestParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(Parent, nullptr);
        // Messages that arrive during CreateWindowExW find no pointer yet, and ParentProc leaves
        // them to DefWindowProcW.
        SetWindowLongPtrW(Parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // EN_CHANGE carries the control's handle in lParam, which picks out the one field to tell. A
    // field still under construction is not in the list, so its changes are not passed on.
    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* test = reinterpret_cast<DigitFieldTest*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (test && message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
            for (const auto& field : test->Fields)
                if (field->Handle() == reinterpret_cast<HWND>(lParam))
                    field->TextChanged();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    void TearDown() override
    {
        // The fields go first, because destroying the parent also destroys its child windows.
        Fields.clear();
        DestroyWindow(Parent);
    }
    // The reference stays good when more fields are added, since the vector moves the pointers and
    // not the fields.
    TDigitField& Field(std::size_t maxBytes)
    {
        Fields.push_back(std::make_unique<TDigitField>(Parent, 100, maxBytes));
        return *Fields.back();
    }
    static void Type(const TDigitField& field, std::wstring_view keys)
    {
        for (wchar_t key : keys)
            SendMessageW(field.Handle(), WM_CHAR, key, 0);
    }

    HWND Parent = nullptr;
    std::vector<std::unique_ptr<TDigitField>> Fields;
};

TEST_F(DigitFieldTest, OnlyDigitsAndEditingKeysReachTheField)
{
    struct TCase {
        std::wstring Keys;
        std::wstring Text;
    };
    // In "12\b3" the backspace takes away the 2 before the 3 arrives, which leaves "13". The
    // literals are split after a hex escape where a digit follows, or the escape would swallow
    // that digit.
    const std::vector<TCase> cases{
        {L"12", L"12"},
        {L"1a 2-", L"12"},
        {L"12\b3", L"13"},
        {std::wstring(L"1\x01" L"2\r\t\x1b"), L"12"},    // Ctrl+A, Enter, Tab and Esc are swallowed
        {L"1\x30a2\xff11" L"2", L"12"},                 // kana and full-width digits too
    };
    for (const TCase& c : cases) {
        TDigitField& field = Field(6);
        Type(field, c.Keys);
        EXPECT_EQ(WindowText(field.Handle()), c.Text) << Utf8OfWide(c.Keys);
    }
}

TEST_F(DigitFieldTest, TypingStopsAtTheByteLimitButTheProgramsTextStaysWhole)
{
    TDigitField& field = Field(3);
    Type(field, L"1234");
    EXPECT_EQ(WindowText(field.Handle()), L"123");

    field.SetCp932Text("90411");
    EXPECT_EQ(WindowText(field.Handle()), L"90411");
    EXPECT_EQ(field.Cp932Text(), (TFieldText{"90411", true}));
}

TEST_F(DigitFieldTest, APasteKeepsItsDigitsAndNothingThatDoesNotFit)
{
    struct TCase {
        std::size_t Limit;
        std::wstring Clipboard;
        std::wstring Text;
    };
    // Typing "1234" at a limit of 3 keeps "123", but pasting "12345" at the same limit adds
    // nothing.
    const std::vector<TCase> cases{
        {6, L"12ab", L"12"},
        {6, L"\xff11\xff12\xff13", L"123"},  // full-width digits
        {6, L" 12\r\n", L"12"},
        {3, L"12345", L""},                    // more than the room: nothing
        {3, L"123", L"123"},
    };
    for (const TCase& c : cases) {
        TDigitField& field = Field(c.Limit);
        SetClipboardText(c.Clipboard);
        SendMessageW(field.Handle(), WM_CHAR, 0x16, 0);  // Ctrl+V
        EXPECT_EQ(WindowText(field.Handle()), c.Text) << Utf8OfWide(c.Clipboard);
        // The field is emptied between the two ways of pasting. Otherwise "123" at a limit of 3
        // would still be there, and the second check would pass without a paste.
        SendMessageW(field.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        SendMessageW(field.Handle(), WM_PASTE, 0, 0);
        EXPECT_EQ(WindowText(field.Handle()), c.Text) << Utf8OfWide(c.Clipboard);
    }
}

TEST_F(DigitFieldTest, ReportsItsTextInCp932)
{
    // The bytes given are kept by the application layer (ShownTableTest):
    // the field reports the text it shows.
    TDigitField& field = Field(6);
    // 87 90 is the NEC form of "≒"; its CP932 form from the text is 81 E0.
    field.SetCp932Text("\x87\x90");
    EXPECT_EQ(WindowText(field.Handle()), L"\x2252");
    SendMessageW(field.Handle(), EM_SETSEL, 1, 1);
    Type(field, L"1");
    EXPECT_EQ(field.Cp932Text(), (TFieldText{"\x81\xe0" "1", true}));

    // A text with no CP932 form is reported as not exact, "?" standing in,
    // with the character that has none for a message to name.
    SendMessageW(field.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1\x20ac"));
    field.TextChanged();
    EXPECT_EQ(field.Cp932Text(), (TFieldText{"1?", false, "\xE2\x82\xAC"}));
}

} // namespace
