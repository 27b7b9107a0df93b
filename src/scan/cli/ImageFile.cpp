#include "scan/cli/ImageFile.h"

#include "scan/cli/ImageDecoder.h"

#include "store/TextCodec.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace {

std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

// Why a path cannot be opened, in the words of what it is: a link that
// leads nowhere or round in a circle is neither missing nor a folder.
std::string OpenFailureText(const std::filesystem::path& path, int error)
{
    std::error_code ec;
    const std::filesystem::file_status link = std::filesystem::symlink_status(path, ec);
    if (error == ELOOP)
        return Cp932("シンボリック リンクが循環しているため開けません。");
    if (error == ENOENT && !ec && std::filesystem::is_symlink(link))
        return Cp932("シンボリック リンクの指す先のファイルがありません。");
    if (error == ENOENT || error == ENOTDIR)
        return Cp932("ファイルがありません。");
    if (error == EACCES || error == EPERM)
        return Cp932("ファイルを開けません（読み取りの権限がありません）。");
    if (error == ENAMETOOLONG)
        return Cp932("ファイルを開けません（名前が長すぎます）。");
    return Cp932("ファイルを開けません（" + std::generic_category().message(error) + "）。");
}

}  // namespace

TImageBytes ReadImageFile(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec)
        return {std::nullopt, OpenFailureText(path, ec.value())};
    // A folder, a pipe or a device is no image file, and a pipe would never end.
    if (!std::filesystem::is_regular_file(status))
        return {std::nullopt, Cp932("画像ファイルではありません（フォルダや特殊なファイルです）。")};
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {std::nullopt, OpenFailureText(path, errno ? errno : EACCES)};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > static_cast<std::uintmax_t>(MaxImageFileBytes))
        return {std::nullopt, Cp932("ファイルが大きすぎます（256 MB を超えています）。")};
    std::string bytes;
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > static_cast<std::size_t>(MaxImageFileBytes))
            return {std::nullopt, Cp932("ファイルが大きすぎます（256 MB を超えています）。")};
    }
    if (file.bad())
        return {std::nullopt, Cp932("ファイルを読み込めません。")};
    return {std::move(bytes), {}};
}

// The PNG decoder takes memory for a chunk by the length it claims before it
// reads it, so a few hundred bytes claiming a 2 GB text chunk would take 2 GB.
bool PngChunksFit(std::string_view bytes)
{
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.starts_with(Signature))
        return true;  // not a PNG
    std::size_t at = Signature.size();
    while (bytes.size() - at >= 12) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
        const std::uint32_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (length > bytes.size() - at - 12)
            return false;
        if (bytes.substr(at + 4, 4) == "IEND")
            return true;  // what follows the end is never read
        at += 12 + length;
    }
    return true;
}

// Segments with a length after their marker, entropy-coded data after each
// scan header, up to the end marker: the walk libjpeg makes, without decoding.
TJpegLayout JpegLayoutOf(std::string_view bytes)
{
    TJpegLayout layout;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 2 || byte(0) != 0xFF || byte(1) != 0xD8)
        return layout;
    layout.IsJpeg = true;
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (byte(at) != 0xFF) {  // stray bytes before a marker: libjpeg skips them
            ++at;
            continue;
        }
        const unsigned char marker = byte(at + 1);
        at += 2;
        if (marker == 0xFF) {  // fill byte
            --at;
            continue;
        }
        if (marker == 0xD9) {
            layout.Complete = true;
            return layout;
        }
        // A restart marker, even one met outside a scan's data (after a fill
        // byte), is followed by entropy-coded data.
        const bool restart = marker >= 0xD0 && marker <= 0xD7;
        if (marker == 0x01 || marker == 0xD8 || (restart && layout.Scans == 0))
            continue;  // markers without a length
        if (!restart) {
            if (at + 2 > bytes.size())
                return layout;
            const std::size_t length = static_cast<std::size_t>(byte(at)) << 8 | byte(at + 1);
            if (length < 2 || at + length > bytes.size())
                return layout;
            at += length;
            if (marker != 0xDA)
                continue;
        }
        // A scan: its data runs to the next marker other than a stuffed zero
        // or a restart marker.
        layout.Scans += marker == 0xDA;
        while (at + 1 < bytes.size() &&
               !(byte(at) == 0xFF && byte(at + 1) != 0x00 && !(byte(at + 1) >= 0xD0 && byte(at + 1) <= 0xD7)))
            ++at;
    }
    return layout;
}

std::string NotAnImageText()
{
    return Cp932("画像として読めません（画像ファイルではないか、対応していない形式です。PNG・JPEG・TIFF・WebP・BMP・GIF・PDF "
                 "などが読めます）。");
}

std::string TooManyPixelsText(std::int64_t width, std::int64_t height)
{
    return Cp932("画像が大きすぎます（" + std::to_string(width) + " × " + std::to_string(height) +
                 " ピクセル。1 億 2000 万ピクセルまで読めます）。解像度を下げてください。");
}

std::string TooManyScansText(int scans)
{
    return Cp932("画像が壊れています（プログレッシブ JPEG のスキャンが " + std::to_string(scans) + " 個あります。" +
                 std::to_string(MaxJpegScans) + " 個までしか読みません）。");
}

std::string BrokenImageText()
{
    return Cp932("画像が壊れているため読めません（途中で切れているか、中身が形式に合っていません）。");
}

std::string OutOfMemoryText()
{
    return Cp932("メモリが足りません（画像が大きすぎるか、同時に読む画像が多すぎます。--jobs を減らしてください）。");
}

// Both platforms' decoders take the bytes this reads.
TDecodedImage DecodeImageFile(const std::filesystem::path& path)
{
    TImageBytes file = ReadImageFile(path);
    if (!file.Bytes)
        return {std::nullopt, std::move(file.Error)};
    return DecodeImage(*file.Bytes);
}
