#include "CsvFile.h"

#include "FileBytes.h"
#include "TextCodec.h"

TStoreFault SaveCsvFile(const std::filesystem::path& hostFile, std::string_view cp932Text)
{
    std::optional<std::string> bytes = Cp932ToUtf8(cp932Text);
    if (!bytes)
        return TStoreFault::NotInFileEncoding;
    bytes->insert(0, "\xEF\xBB\xBF");
    // A record of many checks is far larger than any settings file, and
    // nothing of the old file is kept: written whole, past the store's limit.
    return ReplaceFileBytes(hostFile, *bytes);
}
