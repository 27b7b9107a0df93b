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
    // Converted a piece at a time: one conversion per piece, not per line.
    constexpr std::size_t PieceLines = 8192;
    std::string bytes = "\xEF\xBB\xBF";
    const std::vector<TRecordColumn> columns = RecordColumns(record.Checks());
    std::string piece = CsvHeader(columns);
    const std::vector<TRecordedCheck>& checks = record.Checks();
    for (std::size_t i = 0; i <= checks.size(); ++i) {
        if (i == checks.size() || (i > 0 && i % PieceLines == 0)) {
            const std::optional<std::string> utf8 = Cp932ToUtf8(piece);
            if (!utf8)
                return TStoreFault::NotInFileEncoding;
            if (bytes.size() == 3)  // the first piece tells about how large the whole will be
                bytes.reserve(3 + utf8->size() * (checks.size() / PieceLines + 1));
            bytes += *utf8;
            piece.clear();
            if (i == checks.size())
                break;
            if (goOn && !goOn(i))
                return TStoreFault::None;
        }
        piece += CsvLine(checks[i], columns);
    }
    // The last piece is not followed by a question: a stop asked for while
    // it was made still writes nothing.
    if (goOn && !goOn(checks.size()))
        return TStoreFault::None;
    return ReplaceFileBytes(hostFile, bytes);
}
