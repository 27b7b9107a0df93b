#pragma once
// Conversions between CP932 and Unicode: host file names, INI files that
// carry a byte-order mark, and the window's texts (one converter for all, so
// that a text shows and stores as the same bytes everywhere).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 for valid CP932 text; none when the text is not valid CP932.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);

// UTF-8 for any bytes taken as CP932: each byte that starts no valid
// character (a lone lead byte at the end, say) becomes U+FFFD.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

// Characters that Unicode has twice for one CP932 code: the JIS reading,
// which Linux input methods type (〜 U+301C WAVE DASH), and Windows' own,
// which every CP932 text reads as here (～ U+FF5E FULLWIDTH TILDE), on Linux
// as on Windows. Both forms write the one code: 〜 ‖ − ¢ £ ¬ —.
struct TCp932Kin {
    char32_t Jis;
    char32_t Windows;
};
inline constexpr TCp932Kin Cp932Kin[] = {{0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
                                         {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x2014, 0x2015}};
// `utf8` with each of those characters in its JIS form (`jis`) or Windows'
// form; any other byte as it is.
std::string Cp932KinAs(std::string_view utf8, bool jis);

// CP932 for UTF-8 text whose every character has a CP932 form, checked by
// converting back: none otherwise. 〜 and its kin go to the code their
// Windows form has (U+301C to 81 60, which reads back as U+FF5E).
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// The first character of UTF-8 text that has no CP932 form ("é", "😀"), as
// UTF-8, for a message to name; none when every one has its form.
std::optional<std::string> FirstCharacterWithoutCp932(std::string_view utf8);
// "U+00E9": the code of the first character of UTF-8 text, for a CP932
// message, which cannot show a character that CP932 lacks.
std::string CodePointName(std::string_view utf8);

// CP932 for any bytes taken as UTF-8: what has no CP932 form becomes "?", as
// the platform's ANSI functions give it.
std::string Utf8ToCp932Lossy(std::string_view utf8);

// Appends one Unicode code point in UTF-8.
void AppendUtf8(std::string& out, std::uint32_t code);

#ifdef _WIN32
std::optional<std::wstring> Cp932ToWide(std::string_view cp932);
std::optional<std::string> WideToCp932(std::wstring_view wide);  // exact, as Utf8ToCp932
std::wstring Cp932KinAs(std::wstring_view wide, bool jis);
#endif

// UTF-16LE bytes as "WTF-8": UTF-8 that also encodes lone surrogates, so that
// every sequence of 16-bit units comes back unchanged from Wtf8ToUtf16Le.
// A last odd byte is not a unit and is dropped.
std::string Utf16LeToWtf8(std::string_view utf16le);
std::string Wtf8ToUtf16Le(std::string_view wtf8);
