#pragma once
// The clipboard's text, as the tests put it there and read it back.

#include <string>
#include <string_view>

void SetClipboardText(std::wstring_view text);
std::wstring ClipboardText();
