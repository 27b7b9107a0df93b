#include "store/CsvFile.h"

#include "store/FileBytes.h"
#include "store/TextCodec.h"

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

TStoreFault SaveRecordCsv(const std::filesystem::path& hostFile, const TCheckRecord& record,
                          const TExportGoOn& goOn)
{
    constexpr std::size_t StepLines = 8192;  // lines between two questions to go on
    const std::vector<TRecordColumn> columns = RecordColumns(record.Checks());
    const std::vector<TRecordedCheck>& checks = record.Checks();
    std::string bytes = "\xEF\xBB\xBF" + CsvHeader(columns, Cp932ToUtf8Lossy);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (i > 0 && i % StepLines == 0) {
            if (i == StepLines)  // the first lines tell about how large the whole will be
                bytes.reserve(bytes.size() * (checks.size() / StepLines + 1));
            if (goOn && !goOn(i))
                return TStoreFault::None;
        }
        bytes += CsvLine(checks[i], columns, Cp932ToUtf8Lossy);
    }
    // The last lines are not followed by a question: a stop asked for while
    // they were made still writes nothing.
    if (goOn && !goOn(checks.size()))
        return TStoreFault::None;
    return ReplaceFileBytes(hostFile, bytes);
}
