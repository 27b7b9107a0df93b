/*
 * Converts between QString and CP932 bytes by way of UTF-8, with a strict direction that can
 * refuse a text and a lossy one that also serves for counting.
 */
#include "qt/Cp932Text.h"

#include "app/HostSeam.h"

#include <QByteArray>

namespace {

std::string_view View(const QByteArray& bytes)
{
    // Borrows the array's bytes: the array must outlive the view.
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

QString FromCp932(std::string_view bytes)
{
    const std::string utf8 = Utf8OfCp932(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToCp932(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    // A lone surrogate has no UTF-8 form: it would come back as another character.
    if (QString::fromUtf8(utf8) != text)
        return std::nullopt;
    return ExactCp932OfUtf8(View(utf8));
}

std::string ToCp932Lossy(QStringView text)
{
    return Cp932OfUtf8(View(text.toUtf8()));
}

std::size_t Cp932Length(QStringView text)
{
    return ToCp932Lossy(text).size();
}
