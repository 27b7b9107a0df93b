#pragma once
// What the record window's season controls decide: the chooser of seasons,
// the chooser of the pile new lines go into, and the sender and 引換済み of
// the lines selected. Both front-ends bind their controls to this. Texts are
// CP932.

#include "app/Season.h"
#include "core/CheckRecord.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Items of a chooser and the one standing in it.
struct TChoices {
    std::vector<std::string> Items;
    std::optional<std::size_t> Current;
    friend bool operator==(const TChoices&, const TChoices&) = default;
};

// The marks of the lines selected, as the controls show them: none
// selected, nothing to edit; several, the sender they share (else empty) and
// 引換済み ticked, not ticked, or some of each.
enum class TTick { Off, On, Mixed };
struct TSelectedMarks {
    bool Editable = false;
    std::string Sender;
    TTick Exchanged = TTick::Off;
    friend bool operator==(const TSelectedMarks&, const TSelectedMarks&) = default;
};

class TSeasonChoices {
public:
    // `season` gives the season kept (null when the record is not kept: the
    // marks stay in the run's record alone, and there are no seasons to choose).
    TSeasonChoices(TCheckRecord& record, std::function<TSeason*()> season);

    // "2004年の当せん番号.dat（2026-01-15 から）", oldest first, the one shown
    // current. Its items change only with the season shown (Shown), so a
    // window asks again only then.
    TChoices Seasons();
    void ChooseSeason(std::size_t item);
    // "（束なし）" first, then the piles named so far; the pile new lines go into current.
    TChoices Piles();
    // A pile chosen or typed: blanks around it dropped; "（束なし）" or nothing
    // for none. A new name is remembered.
    void ChoosePile(const std::string& typed);

    TSelectedMarks MarksOf(std::span<const std::size_t> lines) const;
    void SetSender(std::span<const std::size_t> lines, const std::string& sender);
    void SetExchanged(std::span<const std::size_t> lines, bool exchanged);

private:
    TCheckRecord& Record;
    std::function<TSeason*()> SeasonOf;
};

// The controls' captions: "記録(&E):", "束(&B):", "差出人(&N):", "引換済み(&K)".
std::string SeasonChooserCaption();
std::string PileChooserCaption();
std::string SenderCaption();
std::string ExchangedCaption();
std::string NoPileItem();  // （束なし）
// A season as the chooser names it.
std::string SeasonItem(const TSeasonInfo& season);
