#pragma once
// The real main window over a temporary program folder, driven by messages.

#include "RecordingPrompts.h"
#include "TempFolder.h"
#include "win32/Unit1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

class FormFixture : public testing::Test {
protected:
    void TearDown() override { Form.reset(); }

    // The window after its start-up and first showing, over the folder's files.
    TForm1& StartForm();

    HWND Control(std::string_view name) const;
    std::wstring Text(std::string_view name) const;
    // The colour the window gives a winning-number field for painting.
    COLORREF Colour(std::string_view name) const;
    // Characters as typed into a control (its key filter included).
    void Type(std::string_view name, std::wstring_view keys) const;
    void Click(std::string_view name) const;
    void Menu(int command) const;
    // A key pressed in a control and taken as the message loop takes it.
    void Key(std::string_view name, WPARAM key) const;
    void SetText(std::string_view name, std::wstring_view text) const;

    TTempFolder Folder;
    TRecordingPrompts Prompts;
    std::unique_ptr<TForm1> Form;
};

// The colours of the marks as the fields show them.
COLORREF HitColour();       // light blue
COLORREF PossibleColour();  // yellow
COLORREF MissColour();      // the button face
COLORREF WhiteColour();
