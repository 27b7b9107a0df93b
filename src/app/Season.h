#pragma once
// The season in use: the record's lines kept in the season's store as they
// are checked. A season is the set the cards are checked against (its file,
// or an untitled set with its numbers). The record shows the season's lines
// from earlier runs, judged again when the set's numbers changed; lines can
// be deleted and brought back. Texts are CP932.

#include "core/CheckRecord.h"
#include "store/SeasonStore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TSeason {
public:
    TSeason(TSeasonStore& store, TCheckRecord& record);

    // The set the window checks against: its file (a CP932 path; empty for an
    // untitled set) and its name. Nothing is opened until the next Ready.
    void UseSet(std::string file, std::string name);
    // A set loaded or made anew (Open, New): an untitled one looks for its
    // season by its numbers again, as numbers edited in place do not.
    void LoadSet(std::string file, std::string name);
    // The untitled set in use was saved as `file`: its season, lines and
    // all, becomes that file's. Any other set: as UseSet.
    void SavedAs(std::string file, std::string name);
    // Before a check: the record holds the season of the set in use, with
    // `table` its numbers now. On first use this opens the store and loads
    // the season's lines; when the numbers changed since its lines were
    // judged, they are judged again. How many results changed.
    std::size_t Ready(TPrizeTable& table);
    // The lines the record gained since the last Keep, stored in one
    // transaction with their source (and a read card's image and place).
    void Keep();

    // Lines deleted from the record and the store; Undo brings back the last
    // deletion, 記録を消去 included.
    void Delete(std::span<const std::size_t> indices);
    void DeleteAll();
    bool CanUndo() const { return !Deletions.empty(); }
    void Undo();

    // The pile new lines go into (empty: none), remembered in the store.
    void ChoosePile(const std::string& pile);
    const std::string& Pile() const { return CurrentPile; }
    std::vector<std::string> Piles();
    void SetPile(std::size_t index, const std::string& pile);
    void SetSender(std::size_t index, const std::string& sender);
    void SetExchanged(std::size_t index, bool exchanged);

    // Every season kept, oldest first, and the one shown; choosing another
    // shows its lines (against its own numbers) until the set in use is
    // checked against again.
    std::vector<TSeasonInfo> Seasons();
    std::optional<std::int64_t> Shown() const { return Season; }
    void Show(std::int64_t season);

    // Why lines are not being kept (CP932), empty while they are; and the
    // notice of a record set aside at opening, once.
    std::string NotKeptText() const;
    std::string TakeOpeningNotice();
    // "3 枚の結果が変わりました" after the last Ready that changed results, once.
    std::string TakeChangeNotice();

private:
    struct TDeletion {
        std::optional<std::int64_t> Stored;
        std::vector<TCheckRecord::TTakenLine> Lines;
    };

    bool Open();
    std::optional<std::int64_t> FindSeason(const TPrizeTable& table);
    void Load(std::int64_t season, const TPrizeTable& table);
    std::size_t Rejudge(TPrizeTable& table, std::int64_t tableId);
    TSeasonLine LineOf(const TRecordedCheck& check) const;
    void Mark(std::size_t index, const std::function<bool(std::int64_t key)>& store);

    TSeasonStore& Store;
    TCheckRecord& Record;
    std::string File, Name;
    bool SetChanged = true;
    bool Failed = false;       // the store could not be used: lines are kept in memory only
    TSeasonFault Cause = TSeasonFault::None;
    std::optional<std::int64_t> Season;     // the season shown
    std::optional<std::int64_t> SetSeason;  // the season of the set in use, once found
    std::int64_t Table = 0;    // the stored numbers the record's lines are judged against
    std::string Numbers;       // their encoding, to see a change cheaply
    std::string CurrentPile;
    std::vector<TDeletion> Deletions;
    std::string OpeningNotice;
    std::string ChangeNotice;
};

// The record window's commands on its lines: "削除(&D)" (the Delete key)
// and "元に戻す(&U)" (Ctrl+Z).
std::string DeleteLinesCaption();
std::string UndoDeleteCaption();
// "3 枚の結果が変わりました": after the set's numbers changed.
std::string ResultsChangedText(std::size_t changed);
// The question (UTF-8, as prompts take it) before a typed number that the
// record has already: recording it again marks it 二重 and leaves the
// summary as it was.
std::string DuplicateQuestionText(const TCardNumber& number);
// "二重 2 件: 834131、5037": the duplicates of a paste or a read, for its
// summary; empty when none.
std::string DuplicatesText(std::span<const TRecordedCheck> checks);
