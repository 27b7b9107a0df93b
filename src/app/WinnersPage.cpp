/*
 * Turns the check record into the page of winning cards, its plain text and the order of the
 * record window's lines. PrizeRow is the base of it all: it gives each recorded line a row of the
 * prize table, or the row count for no prize. WinnersPageOf groups the lines by that row,
 * WinnersText writes the finished page out, and RecordViewOrder filters and sorts by the same row.
 */
#include "app/WinnersPage.h"

#include "app/ExchangeDeadline.h"

#include "store/TextCodec.h"

#include <algorithm>
#include <numeric>

namespace {

// For the literals, which are UTF-8 here. Names, piles and senders from the record and the table
// are appended without it, so they must already be CP932.
std::string Cp932(std::string_view utf8) { return Utf8ToCp932Lossy(utf8); }

// The table row of a line's highest prize; past the last row for a line that won nothing.
std::size_t PrizeRow(const TRecordedCheck& check, const TPrizeTable& table)
{
    // A duplicate counts as no prize, so a card is neither listed nor counted twice.
    if (check.Outcome != TCheckOutcome::Won || check.Duplicate)
        return table.Rows.size();
    std::size_t best = table.Rows.size();
    // The smallest row wins: prizes in rows 2 and 0 give 0. A prize name the table lacks changes
    // nothing.
    for (const std::string& prize : check.Prizes)
        for (std::size_t row = 0; row < table.Rows.size(); ++row)
            if (table.Rows[row].Name == prize)
                best = std::min(best, row);
    return best;
}

}  // namespace

TWinnersPage WinnersPageOf(const TCheckRecord& record, const TPrizeTable& table)
{
    TWinnersPage page;
    page.Title = Cp932("当せんしたはがき");
    page.Caution = Cp932("番号を切り取らないでください。はがきはそのまま窓口へ持って行きます。");
    page.BoxHeading = Cp932("窓口");
    if (table.Exchange)
        page.Deadline = Cp932(ExchangePeriodText(*table.Exchange));
    // One group for each table row, empty ones too, so that a row index serves both until the end.
    std::vector<TWinnersGroup> groups(table.Rows.size());
    for (std::size_t row = 0; row < table.Rows.size(); ++row)
        groups[row].Prize = table.Rows[row].Name;
    for (const TRecordedCheck& check : record.Checks()) {
        const std::size_t row = PrizeRow(check, table);
        if (row < groups.size())
            groups[row].Lines.push_back({CardNumberShown(check.Number), check.Pile, check.Sender, check.Exchanged});
    }
    // The stamp sheet is the lowest prize for every 組: a special prize of
    // some 組 after it (2025's 特別賞) is none.
    std::size_t stampRow = table.Rows.size();
    // Ends one past the stamp sheet's row, or at 0 if no row is for every 組. With three such rows
    // and a special one after them it stops at 3, and row 2 is the stamp sheet.
    while (stampRow > 0 && !table.Rows[stampRow - 1].Kumi.IsAny())
        --stampRow;
    bool topPrizes = false;
    for (std::size_t row = 0; row < groups.size(); ++row) {
        const std::size_t cards = groups[row].Lines.size();
        if (cards == 0)
            continue;
        std::string count = groups[row].Prize + ' ' + std::to_string(cards) + Cp932(" 枚");
        // The lowest prize is the stamp sheet: one sheet a card, written on the slip the counter asks for.
        if (row + 1 == stampRow && groups.size() > 1)
            count += Cp932("（切手シート " + std::to_string(cards) + " 枚。切手シート引渡証に枚数を書きます）");
        page.Counts.push_back(std::move(count));
        // Reached only by groups with cards, so the first two table rows ask for the identity
        // papers only when one of them was won.
        topPrizes = topPrizes || row < 2;
    }
    if (topPrizes)
        page.Bring.push_back(Cp932("１等・２等: 本人確認書類（運転免許証など）"));
    page.Bring.push_back(Cp932("会社あてのはがき: その会社の人であることを示すもの（社員証など）"));
    page.Bring.push_back(Cp932("代わりの人が行くとき: 委任状と、その人の本人確認書類"));
    // The groups are moved out here, so the counts above must be made first.
    for (TWinnersGroup& group : groups)
        if (!group.Lines.empty())
            page.Groups.push_back(std::move(group));
    return page;
}

std::string WinnersBullet() { return Cp932("・"); }

std::string WinnersGroupHeading(const TWinnersGroup& group, const TWinnersPage& page)
{
    return Cp932("【") + group.Prize + Cp932("】　□ ") + page.BoxHeading;
}

std::string WinnerLineText(const TWinnerLine& line, bool withExchanged)
{
    // The parts after the number appear only when they are filled in.
    std::string text = line.Number;
    if (!line.Pile.empty())
        text += Cp932("　束：") + line.Pile;
    if (!line.Sender.empty())
        text += Cp932("　差出人：") + line.Sender;
    if (withExchanged && line.Exchanged)
        text += Cp932("　引換済み");
    return text;
}

std::string WinnersText(const TWinnersPage& page)
{
    std::string text = page.Title + "\r\n";
    if (!page.Deadline.empty())
        text += page.Deadline + "\r\n";
    for (const std::string& count : page.Counts)
        text += count + "\r\n";
    // A blank line goes before each group, and the exchanged note is asked for, as plain text has
    // no boxes to tick.
    for (const TWinnersGroup& group : page.Groups) {
        text += "\r\n" + Cp932("【") + group.Prize + Cp932("】") + "\r\n";
        for (const TWinnerLine& line : group.Lines)
            text += WinnerLineText(line, true) + "\r\n";
    }
    text += "\r\n" + Cp932("持って行くもの") + "\r\n";
    for (const std::string& item : page.Bring)
        text += WinnersBullet() + item + "\r\n";
    return text + page.Caution + "\r\n";
}

std::vector<std::size_t> RecordViewOrder(const TCheckRecord& record, const TPrizeTable& table,
                                         TRecordViewChoice choice)
{
    const std::vector<TRecordedCheck>& checks = record.Checks();
    std::vector<std::size_t> order;
    // Indices into the record's checks are collected, not copies, so they hold only while the
    // record keeps its lines.
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (!choice.WinnersOnly || PrizeRow(checks[i], table) < table.Rows.size())
            order.push_back(i);
    // The stable sort keeps lines of one prize as checked, and lines without a prize go last.
    // Lines in rows 2, none, 0 and 2 come out as 2, 0, 3, 1.
    if (choice.ByPrize)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return PrizeRow(checks[a], table) < PrizeRow(checks[b], table);
        });
    return order;
}

// The letter after '&' is the caption's access key.
std::string WinnersOnlyCaption() { return Cp932("当せんのみ(&W)"); }
std::string ByPrizeCaption() { return Cp932("等級順(&R)"); }
std::string CopyWinnersCaption() { return Cp932("テキストでコピー(&T)"); }
std::string PrintWinnersCaption() { return Cp932("当せんの一覧を印刷(&I)..."); }
