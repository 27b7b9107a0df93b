#pragma once
// The trip to the post office: the record's winning cards grouped by prize,
// as plain data that a front-end lays out on paper or copies as text, and
// the record's lines in the order and choice the record window shows.
// Texts are CP932.

#include "core/CheckRecord.h"

#include <cstddef>
#include <string>
#include <vector>

struct TWinnerLine {
    std::string Number;  // with its 組 before it when it has one: "12組 834131"
    std::string Pile;
    std::string Sender;
    bool Exchanged = false;
    friend bool operator==(const TWinnerLine&, const TWinnerLine&) = default;
};

struct TWinnersGroup {
    std::string Prize;  // "１等"
    std::vector<TWinnerLine> Lines;
    friend bool operator==(const TWinnersGroup&, const TWinnersGroup&) = default;
};

struct TWinnersPage {
    std::string Title;                // "当せんしたはがき"
    std::string Deadline;             // "引換期間 2025年1月21日～7月22日"; empty: the set has none
    std::vector<std::string> Counts;  // "１等 1 枚", ..., the stamp sheets with the slip they need
    std::vector<std::string> Bring;   // what to take to the counter
    std::string Caution;              // "番号を切り取らないでください"
    std::vector<TWinnersGroup> Groups;  // in table order; each card once, under its highest prize
    std::string BoxHeading;           // the heading of the column of boxes ticked at the counter
};

// The page of the record's winners (二重 lines left out) against `table`,
// whose last row for every 組 is the stamp sheet (切手シート).
TWinnersPage WinnersPageOf(const TCheckRecord& record, const TPrizeTable& table);
// The texts a printed page and the copied text share: "・" before each thing
// to bring; "【１等】　□ 窓口", a group's heading naming the boxes ticked at
// the counter; "834131　束：家　差出人：母" (and "　引換済み" with
// `withExchanged`, where no box shows it).
std::string WinnersBullet();
std::string WinnersGroupHeading(const TWinnersGroup& group, const TWinnersPage& page);
std::string WinnerLineText(const TWinnerLine& line, bool withExchanged);
// "テキストでコピー": the page as plain text, a line each, for mail or a
// chat; CR LF between lines.
std::string WinnersText(const TWinnersPage& page);

// The record window's choice and order of lines: every line in the order
// checked, or only the winning ones, sorted by prize (table order, then as
// checked) when asked. The record's indices.
struct TRecordViewChoice {
    bool WinnersOnly = false;  // 当せんのみ
    bool ByPrize = false;      // 等級順
};
std::vector<std::size_t> RecordViewOrder(const TCheckRecord& record, const TPrizeTable& table,
                                         TRecordViewChoice choice);
std::string WinnersOnlyCaption();  // "当せんのみ(&W)"
std::string ByPrizeCaption();      // "等級順(&R)"
std::string CopyWinnersCaption();  // "テキストでコピー(&T)"
std::string PrintWinnersCaption();  // "当せんの一覧を印刷(&I)..."
