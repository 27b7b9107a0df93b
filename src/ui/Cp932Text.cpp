#include "Cp932Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* Cp932Name = "windows-31j";

std::string Encode(QStringView text, bool* failed)
{
    QStringEncoder encoder(Cp932Name);
    const QByteArray bytes = encoder.encode(text);
    if (failed)
        *failed = encoder.hasError();
    return bytes.toStdString();
}

} // namespace

QString FromCp932(std::string_view bytes)
{
    QStringDecoder decoder(Cp932Name);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::string> ToCp932(QStringView text)
{
    bool failed = false;
    std::string bytes = Encode(text, &failed);
    // The encoder's error catches characters without a form; the way back
    // catches those that would turn into another character on the way.
    if (failed || FromCp932(bytes) != text)
        return std::nullopt;
    return bytes;
}

std::string ToCp932Lossy(QStringView text)
{
    return Encode(text, nullptr);
}

std::size_t Cp932Length(QStringView text)
{
    // Counts bytes, not characters: "A番" gives 3.
    return ToCp932Lossy(text).size();
}
