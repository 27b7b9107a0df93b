#pragma once
// The check's inputs and its rule written out plainly, for the targets that
// compare the program's check with it.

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
