#pragma once
// The window's texts are QStrings; the core and the store speak CP932 bytes.
// The window converts with the store's converter, so that a text shows, is
// compared and is stored as the same bytes everywhere.

#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Each byte that starts no CP932 character (a lone lead byte at the end, say)
// shows as U+FFFD.
QString FromCp932(std::string_view bytes);

// The CP932 form of a text, only when it converts and comes back unchanged;
// none for a character that CP932 cannot hold (an emoji, U+301C WAVE DASH).
std::optional<std::string> ToCp932(QStringView text);

// CP932 bytes with a stand-in for characters that have no form: for texts
// that are only compared or counted, never stored or shown again.
std::string ToCp932Lossy(QStringView text);

// Byte length of the (lossy) CP932 form: what a field's limit counts.
std::size_t Cp932Length(QStringView text);
