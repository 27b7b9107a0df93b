#pragma once
// User text quoted in a message: a name, a note, a pasted number.

#include <cstddef>
#include <string>
#include <string_view>

// How many characters of a user's text a message quotes at most.
inline constexpr std::size_t MaxCitedChars = 40;

// `cp932` as a message quotes it: cut after MaxCitedChars characters with
// "…" put after it, and every control character (a line end, a tab) shown as
// a blank, so that a long or many-lined text keeps the box its normal size.
std::string CitedText(std::string_view cp932);
