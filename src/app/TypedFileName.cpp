/*
 * Decides whether a name typed into a file dialog may be taken, and words the message if not.
 */
#include "app/TypedFileName.h"

#include "store/StoreFault.h"
#include "store/TextCodec.h"

#include <system_error>

std::optional<std::string> TypedFileNameRefusal(std::string_view typedUtf8, const std::filesystem::path& file,
                                                bool mustExist)
{
    if (typedUtf8.find_first_of("\"\r\n") != std::string_view::npos)
        return "「" + std::string(typedUtf8) + "」: 引用符 (\") や改行のある名前は使えません。";
    std::error_code error;
    // Folders pass before any cause is asked for. With the error_code a failed lookup does not
    // throw and counts as no folder.
    if (std::filesystem::is_directory(file, error))
        return std::nullopt;
    const TStoreFault cause = UnusableFileCause(file);
    if (cause == TStoreFault::NotAFile || (mustExist && cause == TStoreFault::LinkTargetMissing))
        return "「" + std::string(typedUtf8) + "」: " + Cp932ToUtf8Lossy(StoreFaultText(cause));
    return std::nullopt;
}
