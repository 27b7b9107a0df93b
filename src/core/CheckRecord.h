#pragma once
// The record of the checks of one run: what each check adds, the summary,
// the CSV text, and the numbers found in pasted text. Texts are CP932 bytes,
// but for a read card's image, which is a host path (UTF-8).

#include "core/PrizeTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

// A local date and time as the window's clock gives it.
struct TRecordTime {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0;
    friend bool operator==(const TRecordTime&, const TRecordTime&) = default;
};

enum class TCheckOutcome { Won, Possible, Miss };

// How a line came into the record (stored by these numbers).
enum class TLineSource { Typed = 0, Pasted = 1, Read = 2, Imported = 3 };

struct TRecordedCheck {
    TCardNumber Number;               // as typed, pasted or read
    TRecordTime Time;
    TCheckOutcome Outcome = TCheckOutcome::Miss;
    std::vector<std::string> Prizes;  // the rows won, else the rows still possible; in table order
    // Each prize's note (a condition such as a card type), as Prizes is
    // ordered; left empty when none of them has one.
    std::vector<std::string> Notes;
    // The image a read number came from: its host path in UTF-8 (on Windows the
    // UTF-8 of its UTF-16 name), which CP932 cannot always write (𠮷, Hangul,
    // é); empty when typed.
    std::string Source;
    TLineSource Origin = TLineSource::Typed;
    std::string Place;   // where on its image a read card lay; empty when not read
    // What the 組 conditions said (TTableCheckResult::KumiNote); empty: nothing.
    std::string KumiNote{};
    bool EmptyFields = false;  // checked against a table with a number not yet typed (HasEmptyNumber)
    // 二重: the same number (and 組) is in the record already; not counted.
    bool Duplicate = false;
    // The first judgement's result text, kept once the set's numbers changed
    // it; empty while the line stands as first judged.
    std::string FirstResult;
    std::string FirstNumbers;  // and the numbers of that first judgement (JudgedNumbersText), where known
    std::string Pile;        // 家, 仕事場, ...; empty for none
    std::string Sender;      // who sent the card
    bool Exchanged = false;  // 引換済み
    std::int64_t Key = 0;    // the line's key where it is kept; 0 for none
};

// What one check of `number` against `table` gave, by prize name; none for
// a number without digits.
std::optional<TRecordedCheck> RecordedCheckOf(const TCardNumber& number, const TPrizeTable& table,
                                              const TTableCheckResult& result,
                                              const TRecordTime& time);

// "１等 当せん", "５等・２等 当せんの可能性あり", "はずれ"; a prize with a
// note carries it: "２等・特別賞※（寄附金付のみ） 当せん". A win of the digits
// that a 組 condition ruled out says so in place of はずれ ("特別賞は C組のみ
// （このはがきは B組）"), one that waits for the 組 asks for it. A check
// against empty fields says so: "はずれ（当せん番号が入っていない欄があります）".
std::string ResultText(const TRecordedCheck& check);
// The entry and its result, as a screen reader says it: "834131 １等 当せん".
std::string SpokenResult(const TRecordedCheck& check);

// The texts below can name a read card's image, whose host name CP932 cannot
// always write: they are UTF-8, made with the converter given for their CP932
// words (the store's Cp932ToUtf8Lossy), as core itself converts nothing.
using TCp932ToUtf8 = std::string (*)(std::string_view cp932);
// The file name of a host path (UTF-8): after its last folder delimiter.
std::string_view HostFileName(std::string_view hostPath);
// One line of the record's list: "11:40:05　834131　１等 当せん", a number
// with its 組 "11:40:05　C08組 156540　…"; a number read from an image adds "（画像から読み取り：はがき.jpg）". A prize's note
// is cut after MaxRecordLineNoteChars characters with "…", so that a list
// as wide as the window shows the result after it; the CSV, the book and
// the spoken result keep the whole note.
inline constexpr std::size_t MaxRecordLineNoteChars = 16;
std::string RecordLine(const TRecordedCheck& check, TCp932ToUtf8 toUtf8);
// The same line as Ctrl+C copies it, for a spreadsheet's paste: columns apart
// by tabs, "11:40:05<TAB>834131<TAB>１等 当せん", the whole note, then the
// image's name (empty for a typed number) and each mark in a column of its own.
std::string CopiedLine(const TRecordedCheck& check, TCp932ToUtf8 toUtf8);
// A line's own marks after it, as (text, label) in the order shown: 二重,
// 最初の判定：, 束：, 差出人：, 引換済み. None for a line of a single run.
std::vector<std::pair<std::string, std::string_view>> LineMarks(const TRecordedCheck& check);
std::string_view DuplicateWord();   // 二重
std::string_view ExchangedWord();   // 引換済み

// "読み取り元", the heading of the image's column in the CSV and the book.
std::string SourceHeading();

// The columns of the record's CSV and book: 番号, 結果 and 時刻 always,
// 読み取り元 as above, and each other column only once some line has
// something in it, so that a record of typed cards gives the files it
// always gave, and one of typed and read cards the files with 読み取り元
// (入力元 comes with a pasted or a read-back line). In this order.
enum class TRecordColumn {
    Number, Result, Time, Image, Group, Origin, Place, Pile, Sender, Exchanged, FirstResult, FirstNumbers
};
std::vector<TRecordColumn> RecordColumns(std::span<const TRecordedCheck> checks);
// "番号", "組", "入力元", "位置", "束", "差出人", "引換済み", "最初の判定", "最初の判定の当せん番号".
std::string RecordColumnHeading(TRecordColumn column);
// A line's text in the column (CP932): the time as "2026-01-15 12:00:05",
// 引換済み as that word or nothing; but the image's column holds its host
// path (UTF-8).
std::string RecordCell(const TRecordedCheck& check, TRecordColumn column);
// "入力", "貼り付け", "画像", "読み込み".
std::string LineSourceWord(TLineSource source);
// The numbers a line is judged against, on one line:
// "１等 834131／２等 24826／３等 4332・7237".
std::string JudgedNumbersText(const TPrizeTable& table);
// The CSV's header line and one line, CR LF after each, of these columns
// (UTF-8); a field with a comma, a quote or a line end is quoted.
std::string CsvHeader(std::span<const TRecordColumn> columns, TCp932ToUtf8 toUtf8);
std::string CsvLine(const TRecordedCheck& check, std::span<const TRecordColumn> columns, TCp932ToUtf8 toUtf8);

class TCheckRecord {
public:
    // Adds the check; nothing for a number without digits. The added check,
    // or null. `source`: the image the number was read from, for a read card.
    const TRecordedCheck* Add(const TCardNumber& number, const TPrizeTable& table,
                              const TTableCheckResult& result, const TRecordTime& time,
                              std::string_view source = {});
    // Checks the number against the table (normalising its numbers in place,
    // as every check does) and adds the result.
    const TRecordedCheck* Check(const TCardNumber& number, TPrizeTable& table, const TRecordTime& time);
    void Clear();

    const std::vector<TRecordedCheck>& Checks() const { return Entries; }
    // The lines kept from an earlier run, checked against `table`: the
    // record holds them alone, their 二重 marks and the summary worked out.
    void Load(std::vector<TRecordedCheck> checks, const TPrizeTable& table);
    // Whether the number (with its 組) is in the record.
    bool Contains(const TCardNumber& number) const;
    // The line at `index`, for the marks the record window sets (pile,
    // sender, 引換済み, its key); the judgement stays the record's.
    TRecordedCheck& At(std::size_t index) { return Entries.at(index); }

    // The lines at the indices (any order) taken out, each with its index,
    // in index order; PutBack puts such lines back where they were.
    struct TTakenLine {
        std::size_t Index;
        TRecordedCheck Check;
    };
    std::vector<TTakenLine> Take(std::span<const std::size_t> indices);
    void PutBack(std::vector<TTakenLine> lines);

    // Every line judged again against `table` (normalising it in place): the
    // number of lines whose result changed. A changed line keeps its first
    // result (FirstResult) until it reads as first judged again.
    std::size_t Rejudge(TPrizeTable& table);

    // "確認 57 枚　当せん 3 枚（２等 1・３等 2）": the cards checked, the cards
    // that won anything, and each prize's wins in table order; then, when
    // there are any, the checks against empty fields:
    // "　当せん番号が入っていない欄のまま確認 5 枚".
    std::string Summary() const;
    // The header line and one line per check; the column "読み取り元" only
    // once a read card is in the record, so a record of typed cards stays
    // as it was.
    std::string CsvText(TCp932ToUtf8 toUtf8) const;
    // Whether a card read from an image is in the record.
    bool HasReadCards() const { return ReadCards; }

private:
    struct TTally {
        std::string Name;
        std::size_t Row;    // the lowest table row the prize was won in: its place in the summary
        std::size_t First;  // the order of its first win, among prizes of the same row
        std::size_t Wins;
    };

    // The summary, the 二重 marks and the numbers in the record, anew from the lines.
    void Recount();
    void Count(TRecordedCheck& check);
    void KnowRows(const TPrizeTable& table);
    std::size_t RowOf(const std::string& prize) const;

    std::vector<TRecordedCheck> Entries;
    std::vector<TTally> Tallies;
    std::size_t WinningCards = 0;
    std::size_t ChecksWithEmptyFields = 0;
    std::size_t Duplicates = 0;
    bool ReadCards = false;
    // Each prize's lowest table row, as the checks found it.
    std::vector<std::pair<std::string, std::size_t>> PrizeRows;
    std::unordered_set<std::string> Numbers;  // 組, NUL, digits
};

// The numbers of 1 to 6 digits in pasted text, in order, as ASCII digits;
// full-width digits count as digits. A 組 before a number goes with it,
// joined ("12組455756") or as the part before ("C08組 156540"); a 組 with
// no number after it is skipped. Parts are separated by line ends,
// commas, tabs and blanks, and by the full-width 　、。，．・／; every other
// part (letters, seven or more digits, a mix) is skipped and counted, and
// the first few are kept, cut, for a message to name.
inline constexpr std::size_t MaxNamedSkippedParts = 3;
inline constexpr std::size_t MaxSkippedPartCharacters = 20;
struct TSkippedPart {
    std::string Start;  // the part's first MaxSkippedPartCharacters characters at most
    bool Cut = false;   // the part went on past them
    bool operator==(const TSkippedPart&) const = default;
};
struct TPastedNumbers {
    std::vector<TCardNumber> Numbers;
    std::size_t Skipped = 0;
    std::vector<TSkippedPart> FirstSkipped;  // up to MaxNamedSkippedParts, in order
};
TPastedNumbers ParsePastedNumbers(std::string_view cp932);
