#include "app/CardReading.h"

#include "core/CheckRecord.h"
#include "core/Cp932Path.h"
#include "app/MenuTexts.h"
#include "store/TextCodec.h"

#include <algorithm>

namespace {

bool IsNumberText(std::string_view text)
{
    return !text.empty() && text.size() <= 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<TRecordedCheck> CheckOf(const TCardNumber& number, const TPrizeTable& table)
{
    if (!IsNumberText(number.Digits))
        return std::nullopt;
    TPrizeTable checked = table;
    const TTableCheckResult result = CheckPrizeTable(number, checked);
    return RecordedCheckOf(number, checked, result, {});
}

} // namespace

std::optional<TCardStatus> CardStatusOfKey(std::string_view key)
{
    if (key == "read")
        return TCardStatus::Read;
    if (key == "check")
        return TCardStatus::Check;
    if (key == "notfound")
        return TCardStatus::NotFound;
    return std::nullopt;
}

std::string CardStatusText(TCardStatus status, bool confirmed)
{
    if (confirmed)
        return Utf8ToCp932Lossy("確認済み");
    switch (status) {
    case TCardStatus::Read: return Utf8ToCp932Lossy("読み取り済み");
    case TCardStatus::Check: return Utf8ToCp932Lossy("要確認");
    case TCardStatus::NotFound: return Utf8ToCp932Lossy("未検出");
    }
    return {};
}

std::size_t TCardReading::Add(TCardRow row)
{
    // Among the rows of its kind, after the last one.
    const bool look = row.Status != TCardStatus::Read;
    auto place = Entries.end();
    if (look)
        place = std::find_if(Entries.begin(), Entries.end(),
                             [](const TCardRow& r) { return r.Status == TCardStatus::Read; });
    const auto index = static_cast<std::size_t>(place - Entries.begin());
    row.Arrival = Arrivals++;
    Entries.insert(place, std::move(row));
    if (UserRowAt && *UserRowAt >= index)
        ++*UserRowAt;
    return index;
}

void TCardReading::Clear()
{
    Entries.clear();
    Arrivals = 0;
    UserRowAt.reset();
}

std::optional<std::size_t> TCardReading::RowToOpenAfterReading() const
{
    if (UserRowAt)
        return std::nullopt;
    return NextToLook(std::nullopt);
}

bool TCardReading::NeedsLook(std::size_t row) const
{
    const TCardRow& r = Entries.at(row);
    return r.Status != TCardStatus::Read && !r.Confirmed && !r.Recorded;
}

std::optional<std::size_t> TCardReading::NextToLook(std::optional<std::size_t> row) const
{
    const std::size_t count = Entries.size();
    const std::size_t start = row ? *row + 1 : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t i = (start + step) % count;
        if (NeedsLook(i))
            return i;
    }
    return std::nullopt;
}

std::size_t TCardReading::LooksNeeded() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < Entries.size(); ++i)
        count += NeedsLook(i);
    return count;
}

bool TCardReading::SetNumber(std::size_t row, std::string_view number)
{
    TCardRow& r = Entries.at(row);
    if (r.Recorded || (!number.empty() && !IsNumberText(number)))
        return false;
    r.Number.Digits = std::string(number);
    r.Confirmed = !number.empty();
    return true;
}

bool TCardReading::Confirm(std::size_t row)
{
    TCardRow& r = Entries.at(row);
    if (r.Recorded || !IsNumberText(r.Number.Digits))
        return false;
    r.Confirmed = true;
    return true;
}

std::string TCardReading::ResultText(std::size_t row, const TPrizeTable& table) const
{
    const std::optional<TRecordedCheck> check = CheckOf(Entries.at(row).Number, table);
    return check ? ::ResultText(*check) : std::string();
}

bool TCardReading::ShowsLarge(std::size_t row, const TPrizeTable& table) const
{
    const std::optional<TRecordedCheck> check = CheckOf(Entries.at(row).Number, table);
    return check && check->Outcome != TCheckOutcome::Miss;
}

std::vector<std::size_t> TCardReading::TakeForRecord()
{
    // In the order the cards were read, not as shown: the record is a log.
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        TCardRow& r = Entries[i];
        if (!r.Recorded && IsNumberText(r.Number.Digits) && (r.Status == TCardStatus::Read || r.Confirmed)) {
            r.Recorded = true;
            rows.push_back(i);
        }
    }
    std::sort(rows.begin(), rows.end(),
              [&](std::size_t a, std::size_t b) { return Entries[a].Arrival < Entries[b].Arrival; });
    return rows;
}

std::string TCardReading::Summary() const
{
    std::size_t check = 0, notFound = 0;
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (NeedsLook(i))
            (Entries[i].Status == TCardStatus::NotFound ? notFound : check) += 1;
    std::string text = "はがき " + std::to_string(Entries.size()) + " 枚";
    if (check || notFound)
        text += "（要確認 " + std::to_string(check) + " 枚・未検出 " + std::to_string(notFound) + " 枚）";
    return Utf8ToCp932Lossy(text);
}

std::string ReadImagesCommandCaption()
{
    return Utf8ToCp932Lossy(MenuCaption(TMenuItem::Images));
}

std::string ReadingWindowTitle()
{
    return Utf8ToCp932Lossy("画像から読み取り");
}

std::string ReaderMissingText()
{
    return Utf8ToCp932Lossy("画像からはがきの番号を読み取るには、読み取りプログラム tavinko-scan が必要です。\r\n"
                            "パッケージ tavinko-scan をインストールしてください（例: sudo apt install tavinko-scan）。");
}

std::string_view ReaderNotBuiltNoteUtf8()
{
    return "（Linux 版のみ）";
}

std::string ReaderFailedText(std::string_view detail)
{
    std::string text = "画像の読み取りが途中で止まりました。読み取れたはがきは一覧に残っています。";
    if (!detail.empty())
        text += "\r\n" + std::string(detail);
    return Utf8ToCp932Lossy(text);
}

std::string ImageNotReadText(std::string_view image, std::string_view cause)
{
    return std::string(FileNamePart(image)) + Utf8ToCp932Lossy(": ") + std::string(cause);
}

std::string NothingToRecordText()
{
    return Utf8ToCp932Lossy("記録に入れるはがきがありません。要確認・未検出のはがきは、番号を確かめるか入力して"
                            "「確定」してから入れてください。");
}
