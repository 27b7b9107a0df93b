/*
 * Loads a file as UTF-8 by settling read failures first and then choosing the encoding from its
 * mark or, without one, from the shape of its bytes, while writing passes the caller's bytes on
 * unconverted.
 */
#include "store/TextFile.h"

#include "store/FileBytes.h"
#include "store/TextCodec.h"

namespace {

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length: 0xE3 >> 4 is 14, so 3 bytes; a stray
        // continuation byte such as 0x81 gives 0 and is refused.
        const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size() || (length == 2 && b < 0xC2))
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

TLoadedText ReadTextFile(const std::filesystem::path& hostFile)
{
    TLoadedText loaded;
    TFileBytes file = ReadFileBytes(hostFile);
    loaded.Found = file.Status != TReadStatus::Missing;
    if (file.Status == TReadStatus::TooLarge) {
        loaded.Fault = TStoreFault::FileTooLarge;
        return loaded;
    }
    if (file.Status != TReadStatus::Read) {
        loaded.Fault = file.Cause;
        return loaded;
    }
    // The UTF-8 test must come before CP932, whose lossy conversion takes any bytes and would
    // garble UTF-8 text.
    std::string_view bytes = file.Bytes;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        loaded.Utf8 = bytes.substr(3);
    else if (bytes.starts_with("\xFF\xFE"))
        loaded.Utf8 = Utf16LeToWtf8(bytes.substr(2));
    else if (IsValidUtf8(bytes))
        loaded.Utf8 = std::move(file.Bytes);
    else
        loaded.Utf8 = Cp932ToUtf8Lossy(bytes);
    return loaded;
}

TStoreFault WriteTextFile(const std::filesystem::path& hostFile, std::string_view bytes)
{
    return ReplaceFileBytes(hostFile, bytes);
}
