#pragma once
// A set of winning numbers from the text of an announcement, as a user
// pastes it from the announcement page or a news article: the prizes with
// their digits, numbers and 組 conditions, the draw date and the exchange
// period. What is not understood is listed, never guessed; a prize whose
// digit count neither the text nor its numbers tell is left for the user.

#include "core/CalendarDate.h"
#include "core/PrizeTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One run of digits under a prize, as the text has it: a number, or a piece
// of one that spaces or a line break cut ("3 9 4 3 7 2").
struct TAnnouncedDigits {
    std::string Digits;  // ASCII digits
    std::string Kumi;    // the 組 written in front of it ("B1246"), ASCII; empty: none
    bool Joined = false;  // only blanks or a line break stand before it: it may continue the one before
    std::size_t Line = 0;  // the input line it stands on, from 0
    friend bool operator==(const TAnnouncedDigits&, const TAnnouncedDigits&) = default;
};

struct TAnnouncedPrize {
    std::string Name;  // UTF-8: "１等", "特等", "特別賞"
    std::string Note;  // UTF-8: the condition written with the name ("万博寄附金付限定")
    // Told by the text ("下5けた", "6桁") or by its numbers all having that
    // many digits; 0: not told, the user is asked.
    int Digits = 0;
    std::vector<TAnnouncedDigits> Pieces;
    TKumiCondition Kumi;  // the letter and ending; the listed 組 are in Pieces
    std::size_t Line = 0;  // where its name stands
};

struct TAnnouncement {
    std::vector<TAnnouncedPrize> Prizes;
    int Year = 0;  // the year of the draw: the text's, else the one given
    std::optional<TCalendarDate> DrawDate;
    std::optional<TExchangePeriod> Exchange;
    std::vector<std::string> NotUnderstood;  // UTF-8 lines, trimmed, in order
    std::vector<std::string> Lines;          // every input line, UTF-8, trimmed
};

// `defaultYear`: the year when the text names none (the year of today: an
// announcement is pasted after its draw).
TAnnouncement ParseAnnouncement(std::string_view utf8, int defaultYear);

// The table of an announcement whose prizes all have their digits (the
// user's answers put in), with its draw date and exchange period: names and notes in CP932, the pieces put together
// into numbers of the row's digits, the listed 組 per number. A piece that
// makes no number of its row (too long, a number cut short, a seventh
// number) is left out and its line listed in `NotUnderstood`, after the
// announcement's own. A prize without digits or numbers is left out and named.
struct TAnnouncedTable {
    TPrizeTable Table;
    std::vector<std::string> NotUnderstood;  // UTF-8
    std::vector<std::string> Unanswered;      // UTF-8 names of prizes left out
};
TAnnouncedTable TableOfAnnouncement(const TAnnouncement& announcement);

// The prizes whose digits the user must give, by index.
std::vector<std::size_t> PrizesToAsk(const TAnnouncement& announcement);
// The question for one of them, UTF-8: "「特別賞」の番号 71632, 620161 は下何けたですか？…".
std::string PrizeDigitsQuestion(const TAnnouncedPrize& prize);

// The suggested file name of a set of `year`'s draw: "2027年の当せん番号.dat", CP932.
std::string AnnouncedSetName(int year);

// What the preview shows of a table made from an announcement, UTF-8, one
// line a prize and one a date: "特別賞（下５桁） 71632, 56540, 20161　C組のみ".
std::string AnnouncementPreview(const TAnnouncedTable& made);

// The preview as a question: the table, the lines not understood and the
// prizes left out, then whether to make it the new set. UTF-8.
std::string AnnouncedSetQuestion(const TAnnouncedTable& made);
// The paste held no winning numbers. UTF-8.
std::string NoAnnouncedNumbersText();
