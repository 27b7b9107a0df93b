#pragma once
// The check's inputs and its rule written out plainly, for the targets that
// compare the program's check with it.

#include "core/NumberEntry.h"
#include "core/PrizeSlots.h"
#include "core/PrizeTable.h"
#include "store/IniFile.h"

#include <cstddef>
#include <string>

// Any bytes as digits, so that most inputs reach the comparisons.
inline std::string Digits(std::string text)
{
    for (char& c : text)
        c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
    return text;
}

// A winning number brought to its width: left-filled with 0 or cut to its
// last digits; an empty one stays empty.
inline std::string Normalised(const std::string& text, std::size_t width)
{
    if (text.empty())
        return text;
    if (text.size() > width)
        return text.substr(text.size() - width);
    return std::string(width - text.size(), '0') + text;
}

// The nine keys' texts as the file has them, each read on its own.
inline TWinningNumbers NineKeyTexts(const std::string& path)
{
    static const std::string section = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";  // 構成要素
    TWinningNumbers texts;
    for (std::size_t i = 0; i < SlotCount; ++i)
        texts[i] = ReadIniString(section, PrizeSlots[i].FileKey, "", path);
    return texts;
}

// Numbers as a load gives them back: full-width digits folded.
inline TWinningNumbers Folded(TWinningNumbers numbers)
{
    for (std::string& number : numbers)
        number = FoldFullWidthDigits(number);
    return numbers;
}

inline TPrizeTable Folded(TPrizeTable table)
{
    for (TPrizeRow& row : table.Rows)
        for (std::string& number : row.Numbers)
            number = FoldFullWidthDigits(number);
    return table;
}
