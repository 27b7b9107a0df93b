/*
 * Turns the state of the season and the record into what choosers and mark controls show, and
 * carries choices and edits back. Each call that needs the season asks SeasonOf for it anew.
 * Without one the choosers have no seasons or piles to offer, while marks are still written
 * straight to the record. Items are chosen by position, so the lists must come in the same order
 * when shown and when chosen from.
 */
#include "app/SeasonChoices.h"

#include "store/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

std::string Cp932(std::string_view utf8) { return Utf8ToCp932Lossy(utf8); }

// Blanks, half- and full-width, around a typed name.
std::string Trimmed(std::string text)
{
    const auto blankAt = [&](std::size_t i) {
        // The full-width blank is the byte pair 81 40 in CP932. The index given must be the start
        // of a character, or the pair could be made of halves of two characters.
        return text[i] == ' ' || text[i] == '\t'
               || (i + 1 < text.size() && text[i] == '\x81' && text[i + 1] == '\x40');
    };
    while (!text.empty() && blankAt(0))
        text.erase(0, text[0] == '\x81' ? 2 : 1);
    // From the end, by characters: a trail byte 40 is no blank on its own.
    for (;;) {
        // Finds the start of the last character by walking from the front, since CP932 cannot be
        // read backwards. In the bytes 83 81 40 the last two look like a full-width blank, but the
        // walk goes 0, 2 and finds the single byte 40, which stays.
        std::size_t last = std::string::npos, i = 0;
        while (i < text.size()) {
            last = i;
            const auto b = static_cast<unsigned char>(text[i]);
            i += ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        }
        if (last == std::string::npos || !blankAt(last))
            return text;
        text.erase(last);
    }
}

}  // namespace

TSeasonChoices::TSeasonChoices(TCheckRecord& record, std::function<TSeason*()> season)
    : Record(record), SeasonOf(std::move(season))
{
}

TChoices TSeasonChoices::Seasons()
{
    TChoices choices;
    TSeason* season = SeasonOf();
    if (!season)
        return choices;
    for (const TSeasonInfo& info : season->Seasons()) {
        if (season->Shown() == info.Id)
            choices.Current = choices.Items.size();
        choices.Items.push_back(SeasonItem(info));
    }
    return choices;
}

void TSeasonChoices::ChooseSeason(std::size_t item)
{
    TSeason* season = SeasonOf();
    if (!season)
        return;
    const std::vector<TSeasonInfo> seasons = season->Seasons();
    // A position past the end is ignored. Choosing the season already shown does nothing, because
    // showing it again would reload its lines and drop the deletions that can be undone.
    if (item < seasons.size() && season->Shown() != seasons[item].Id)
        season->Show(seasons[item].Id);
}

TChoices TSeasonChoices::Piles()
{
    // Item 0 stands for no pile and is current until a match is found. With piles A and B and B
    // chosen, two items are in the list when B is reached, so Current becomes 2.
    TChoices choices{{NoPileItem()}, 0};
    TSeason* season = SeasonOf();
    if (!season)
        return choices;
    for (const std::string& pile : season->Piles()) {
        if (pile == season->Pile())
            choices.Current = choices.Items.size();
        choices.Items.push_back(pile);
    }
    return choices;
}

void TSeasonChoices::ChoosePile(const std::string& typed)
{
    TSeason* season = SeasonOf();
    if (!season)
        return;
    std::string pile = Trimmed(typed);
    // The label for no pile can come back as typed text; it must not become a pile of that name.
    if (pile == NoPileItem())
        pile.clear();
    season->ChoosePile(pile);
}

TSelectedMarks TSeasonChoices::MarksOf(std::span<const std::size_t> lines) const
{
    TSelectedMarks marks;
    // Kept apart from marks.Sender, because an empty sender is a valid value for the first line.
    // Once senders differ the field stays empty: for A, B, A the second line clears it, and the
    // third differs from the empty text and clears it again.
    bool first = true;
    bool on = false, off = false;
    for (std::size_t line : lines) {
        // Positions past the end are skipped; if no line remains, first stays true and nothing is
        // editable.
        if (line >= Record.Checks().size())
            continue;
        const TRecordedCheck& check = Record.Checks()[line];
        if (first)
            marks.Sender = check.Sender;
        else if (marks.Sender != check.Sender)
            marks.Sender.clear();
        first = false;
        (check.Exchanged ? on : off) = true;
    }
    marks.Editable = !first;
    marks.Exchanged = on && off ? TTick::Mixed : on ? TTick::On : TTick::Off;
    return marks;
}

// The text is trimmed before it is compared, so a sender differing only by outer blanks writes
// nothing. Lines that already have it are skipped, which avoids needless writes to the store.
void TSeasonChoices::SetSender(std::span<const std::size_t> lines, const std::string& sender)
{
    const std::string text = Trimmed(sender);
    TSeason* season = SeasonOf();
    for (std::size_t line : lines) {
        if (line >= Record.Checks().size() || Record.Checks()[line].Sender == text)
            continue;
        // The season changes both the record and the store, so the record is written directly only
        // when there is no season.
        if (season)
            season->SetSender(line, text);
        else
            Record.At(line).Sender = text;
    }
}

void TSeasonChoices::SetExchanged(std::span<const std::size_t> lines, bool exchanged)
{
    TSeason* season = SeasonOf();
    for (std::size_t line : lines) {
        // In a mixed selection only the lines that differ from the new state are changed.
        if (line >= Record.Checks().size() || Record.Checks()[line].Exchanged == exchanged)
            continue;
        if (season)
            season->SetExchanged(line, exchanged);
        else
            Record.At(line).Exchanged = exchanged;
    }
}

std::string SeasonChooserCaption() { return Cp932("記録(&E):"); }
std::string PileChooserCaption() { return Cp932("束(&B):"); }
std::string SenderCaption() { return Cp932("差出人(&N):"); }
std::string ExchangedCaption() { return Cp932("引換済み(&K)"); }
std::string NoPileItem() { return Cp932("（束なし）"); }

std::string SeasonItem(const TSeasonInfo& season)
{
    char date[32];
    // The date holds ASCII only, so it joins the CP932 text without conversion; month and day are
    // padded, as in 2026-01-15.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", season.Created.Year, season.Created.Month, season.Created.Day);
    return season.Name + Cp932("（") + date + Cp932(" から）");
}
