#include "CsvFile.h"

#include "FileBytes.h"
#include "TextCodec.h"

bool SaveCsvFile(const std::filesystem::path& hostFile, std::string_view cp932Text)
{
    const auto utf8 = Cp932ToUtf8(cp932Text);
    if (!utf8)
        return false;
    return ReplaceFileBytes(hostFile, "\xEF\xBB\xBF" + *utf8);
}
