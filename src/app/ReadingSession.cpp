/*
 * Turns the JSON lines of a card reader into rows, and carries those rows through correction,
 * confirmation and recording. Queue fills Waiting, NextRun moves a batch of it into RunFiles,
 * TakeOutput passes lines through ParseReaderLine into Rows, and RunEnded closes the batch, after
 * which NextRun can start another. Output has to come between NextRun and RunEnded, since Seen,
 * Refused and AnyCard describe one batch, while the image counters and Ended span the whole
 * reading. Changes are announced to the View by row index, and ShownRow builds the texts of a row
 * afresh.
 */
#include "app/ReadingSession.h"

#include "store/HostPath.h"
#include "store/TextCodec.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// The members of a flat JSON object that the window takes: strings and
// integers; nested values are passed over, null and true/false noted.
struct TJsonValue {
    // Value returns this default untouched for an array or object, so Nested carries neither text
    // nor number.
    enum TKind { String, Whole, Literal, Nested } Kind = Nested;
    std::string Text;  // a string's text (UTF-8), a literal's word
    long long Integer = 0;  // a whole number's value
};

// Works in one pass: At only moves forward, and a step that gives none ends the whole parse. The
// text viewed must outlive the parser; the members returned own their strings.
class TJsonObjectParser {
public:
    explicit TJsonObjectParser(std::string_view text) : Text(text) {}

    // The members in their order; a name given twice counts as its last.
    std::optional<std::vector<std::pair<std::string, TJsonValue>>> Parse()
    {
        std::vector<std::pair<std::string, TJsonValue>> members;
        if (!Take('{'))
            return std::nullopt;
        // The empty object is taken here because the loop below demands a name; that demand also
        // refuses a comma right before the closing brace.
        if (Take('}'))
            return End() ? std::optional(std::move(members)) : std::nullopt;
        do {
            std::optional<std::string> name = StringValue();
            if (!name || !Take(':'))
                return std::nullopt;
            std::optional<TJsonValue> value = Value();
            if (!value)
                return std::nullopt;
            members.emplace_back(std::move(*name), std::move(*value));
        } while (Take(','));
        // Anything but blanks after the closing brace refuses the text, so two objects on one line
        // give none.
        if (!Take('}') || !End())
            return std::nullopt;
        return members;
    }

private:
    void Blanks()
    {
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\r' || Text[At] == '\n'))
            ++At;
    }
    // Blanks are skipped even when the character is absent, so callers need not skip them between
    // tokens.
    bool Take(char c)
    {
        Blanks();
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    bool End()
    {
        Blanks();
        return At == Text.size();
    }

    std::optional<unsigned long> Hex4()
    {
        // Checked once ahead, so the loop can read its four characters without a bound of its own.
        if (At + 4 > Text.size())
            return std::nullopt;
        unsigned long code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Text[At++];
            // Each digit moves the earlier ones up four bits: 30BF grows as 3, 0x30, 0x30B,
            // 0x30BF.
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<unsigned long>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<unsigned long>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<unsigned long>(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return code;
    }

    // Decodes the escapes between the quotes and lets UTF-8 bytes through as they are. Text that
    // ends before the closing quote gives none.
    std::optional<std::string> StringValue()
    {
        if (!Take('"'))
            return std::nullopt;
        std::string out;
        while (At < Text.size()) {
            const char c = Text[At++];
            if (c == '"')
                return out;
            // Compared unsigned: where char is signed, the bytes of a UTF-8 character are negative
            // and would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (At == Text.size())
                return std::nullopt;
            switch (const char e = Text[At++]) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::optional<unsigned long> code = Hex4();
                if (!code)
                    return std::nullopt;
                if (*code >= 0xD800 && *code < 0xDC00) {
                    // A pair's high half: its low half follows.
                    if (At + 2 > Text.size() || Text[At] != '\\' || Text[At + 1] != 'u')
                        return std::nullopt;
                    At += 2;
                    const std::optional<unsigned long> low = Hex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000)
                        return std::nullopt;
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xDC00 && *code < 0xE000) {
                    // A low half with no high half before it stands for no character.
                    return std::nullopt;
                }
                AppendUtf8(out, static_cast<std::uint32_t>(*code));
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // An array or object, passed over with the strings inside it.
    bool SkipNested()
    {
        // StringValue consumes brackets inside strings, so they do not count: in [{"a":"]"}] the
        // depth goes 1, 2, 1, 0 and only the last bracket ends the value.
        int depth = 0;
        while (At < Text.size()) {
            const char c = Text[At];
            if (c == '"') {
                if (!StringValue())
                    return false;
                continue;
            }
            ++At;
            if (c == '[' || c == '{')
                ++depth;
            else if ((c == ']' || c == '}') && --depth == 0)
                return true;
        }
        return false;
    }

    std::optional<TJsonValue> Value()
    {
        Blanks();
        if (At == Text.size())
            return std::nullopt;
        TJsonValue value;
        const char c = Text[At];
        if (c == '"') {
            std::optional<std::string> text = StringValue();
            if (!text)
                return std::nullopt;
            value.Kind = TJsonValue::String;
            value.Text = std::move(*text);
            return value;
        }
        if (c == '[' || c == '{') {
            if (!SkipNested())
                return std::nullopt;
            return value;
        }
        // substr stops at the end of the text, so a word cut off there just fails to match. What
        // follows a word is left to Parse, which takes a comma or the closing brace.
        for (const std::string_view word : {"null", "true", "false"})
            if (Text.substr(At, word.size()) == word) {
                At += word.size();
                value.Kind = TJsonValue::Literal;
                value.Text = word;
                return value;
            }
        // An integer; the reader gives no other numbers the window takes.
        const std::size_t start = At;
        if (Text[At] == '-')
            ++At;
        while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9')
            ++At;
        const std::size_t digitsEnd = At;
        // A fraction or exponent is consumed but dropped: 12.5 leaves the digits at 12, and
        // parsing goes on after the 5.
        while (At < Text.size() && (std::string_view("0123456789.eE+-").find(Text[At]) != std::string_view::npos))
            ++At;
        const std::string_view digits = Text.substr(start, digitsEnd - start);
        // At most 18 characters stay within long long, which reaches about 9.2e18, so stoll cannot
        // throw for range; no digits or a lone minus would make it throw as well.
        if (digits.empty() || digits == "-" || digits.size() > 18)
            return std::nullopt;
        value.Kind = TJsonValue::Whole;
        value.Integer = std::stoll(std::string(digits));
        return value;
    }

    std::string_view Text;
    std::size_t At = 0;
};

using TJsonMembers = std::vector<std::pair<std::string, TJsonValue>>;

// Searching from the back is what lets the last of a repeated name count. The pointer reaches into
// `members` and is good only as long as they are unchanged.
const TJsonValue* MemberOf(const TJsonMembers& members, std::string_view name)
{
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        if (member->first == name)
            return &member->second;
    return nullptr;
}

// A missing member and one of another kind both read as empty, so callers have one case to test.
std::string StringOf(const TJsonMembers& members, std::string_view name)
{
    const TJsonValue* member = MemberOf(members, name);
    return member && member->Kind == TJsonValue::String ? member->Text : std::string();
}

// Going through u8string makes the path take the bytes as UTF-8, whatever the platform's narrow
// encoding is.
std::filesystem::path HostPathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}

// The image's name for a message (UTF-8).
std::string FileNameOf(const std::string& image)
{
    return Utf8Of(HostPathOf(image).filename().u8string());
}

// Crops are shown at this many times the normal height.
constexpr int LargeCropScale = 2;
constexpr int BothEndsCropScale = 4;

} // namespace

// A line needs an image and then either an error or a known status; otherwise it gives none and
// TakeLine passes over it. The other members may be missing.
std::optional<TReaderLine> ParseReaderLine(std::string_view text)
{
    const std::optional<TJsonMembers> members = TJsonObjectParser(text).Parse();
    if (!members)
        return std::nullopt;
    TReaderLine line;
    line.Image = StringOf(*members, "image");
    if (line.Image.empty())
        return std::nullopt;
    // The member's presence decides before the status is looked at, so an error line needs no
    // status.
    if (const TJsonValue* error = MemberOf(*members, "error")) {
        line.Error = error->Text;
        return line;
    }
    const std::optional<TCardStatus> status = CardStatusOfKey(StringOf(*members, "status"));
    if (!status)
        return std::nullopt;
    line.Status = *status;
    // The range is tested before narrowing to int: 1 to 999999 is taken, while 0 or 1000000 leaves
    // Card at its default.
    if (const TJsonValue* card = MemberOf(*members, "card");
        card && card->Kind == TJsonValue::Whole && card->Integer > 0 && card->Integer < 1'000'000)
        line.Card = static_cast<int>(card->Integer);
    line.Number = StringOf(*members, "number");
    // For a key without a known reason the reader's own wording is kept, and TakeLine shows it in
    // place of CheckReasonText.
    const std::string reasonKey = StringOf(*members, "reason_key");
    if (const std::optional<TCheckReason> reason = CheckReasonOfKey(reasonKey))
        line.Reason = *reason;
    else
        line.UnknownReason = StringOf(*members, "reason");
    if (const std::optional<TImageDamage> damage = ImageDamageOfKey(StringOf(*members, "damage")))
        line.Damage = *damage;
    line.Crop = StringOf(*members, "crop");
    return line;
}

// The view is kept by reference and must outlive the session; the two callables are held here and
// called later, by ShownRow and Record.
TReadingSession::TReadingSession(TReadingView& view, TTableInUse table, TRecordCard record)
    : View(view), TableInUse(std::move(table)), RecordCard(std::move(record))
{
}

// Compares the image's text exactly, first with this window's rows, then with the record's sources
// if there is a season. Images still in Waiting are not looked at.
bool TReadingSession::ImageReadBefore(const std::string& image) const
{
    const auto& rows = Rows.Rows();
    if (std::any_of(rows.begin(), rows.end(), [&](const TCardRow& row) { return row.Image == image; }))
        return true;
    if (!Season)
        return false;
    const auto& lines = Season->Checks();
    return std::any_of(lines.begin(), lines.end(), [&](const TRecordedCheck& line) { return line.Source == image; });
}

// Asks once for all the images read before. A true answer queues only the others, in their order;
// a false one queues everything, so the old ones are read again.
void TReadingSession::Queue(const std::vector<std::string>& files)
{
    std::vector<std::string> again;
    for (const std::string& file : files)
        if (ImageReadBefore(file))
            again.push_back(file);
    if (!again.empty()) {
        std::vector<std::string> names;
        for (const std::string& file : again)
            names.push_back(FileNameOf(file));
        if (View.Ask(ImagesReadBeforeQuestion(names), true)) {
            for (const std::string& file : files)
                if (std::find(again.begin(), again.end(), file) == again.end())
                    Waiting.push_back(file);
            return;
        }
    }
    Waiting.insert(Waiting.end(), files.begin(), files.end());
}

std::optional<TReaderRun> TReadingSession::NextRun(const std::string& cropFolder)
{
    // One run at a time: a second start would overwrite RunFiles and Seen, which RunEnded needs to
    // name the files not got.
    if (RunGoing)
        return std::nullopt;
    if (Waiting.empty()) {
        // The counters add up over the runs of one reading and go back to zero only here, when
        // nothing is left.
        ImagesDone = 0;
        ImagesGiven = 0;
        return std::nullopt;
    }
    TReaderRun run;
    run.Arguments = {"--json", "--crops", cropFolder, "--"};
    // Each option counts its length and one more for a separator, so "--json" adds 7.
    std::size_t fixed = 0;
    for (const std::string& option : run.Arguments)
        fixed += option.size() + 1;
    const std::size_t files = FilesInNextRun(Waiting.size(), [this](std::size_t i) { return Waiting[i].size(); }, fixed);
    RunFiles.assign(Waiting.begin(), Waiting.begin() + static_cast<std::ptrdiff_t>(files));
    Waiting.erase(Waiting.begin(), Waiting.begin() + static_cast<std::ptrdiff_t>(files));
    run.Arguments.insert(run.Arguments.end(), RunFiles.begin(), RunFiles.end());
    RunGoing = true;
    // All that describes a single run starts afresh, Cancelled included. Ended is left alone,
    // because it gathers the outcomes of several runs.
    Lines = {};
    Errors = {};
    LastImage.clear();
    Seen.clear();
    AnyCard = false;
    Refused.clear();
    Cancelled = false;
    // Images that an earlier run never reported drop out of the total: 5 in the run and 2 waiting
    // give 7; if only 4 were reported, the next run shows 4 + 2 = 6.
    ImagesGiven = ImagesDone + RunFiles.size() + Waiting.size();
    View.ProgressChanged(true, ImagesDone, ImagesGiven);
    return run;
}

void TReadingSession::TakeOutput(std::string_view bytes)
{
    for (const std::string& line : Lines.Take(bytes))
        TakeLine(line);
}

void TReadingSession::TakeErrors(std::string_view bytes)
{
    // Only gathered here; RunEnded takes the last three lines for its message.
    Errors.Take(bytes);
}

void TReadingSession::TakeLine(std::string_view text)
{
    std::optional<TReaderLine> line = ParseReaderLine(text);
    if (!line)
        return;
    // An image can have several lines, so progress moves only at its first, and only for a file of
    // this run. The test against LastImage spares the searches for lines that follow directly.
    const bool given = std::find(RunFiles.begin(), RunFiles.end(), line->Image) != RunFiles.end();
    if (line->Image != LastImage && given && std::find(Seen.begin(), Seen.end(), line->Image) == Seen.end()) {
        Seen.push_back(line->Image);
        LastImage = line->Image;
        View.ProgressChanged(true, ++ImagesDone, ImagesGiven);
    }
    if (line->Error) {
        // Kept for RunEnded instead of being shown at once. No row is added, so a run of refusals
        // alone leaves AnyCard false.
        Refused.push_back(ImageNotReadText(FileNameOf(line->Image), *line->Error));
        return;
    }
    TCardRow row;
    row.Image = line->Image;
    row.ImageName = FileNameOf(line->Image);
    row.Card = line->Card;
    row.Number.Digits = std::move(line->Number);
    row.Status = line->Status;
    // The row's reason is CP932, so the reader's UTF-8 wording is converted before the damage text
    // is joined to it.
    row.Reason = line->UnknownReason.empty() ? CheckReasonText(line->Reason) : Utf8ToCp932Lossy(line->UnknownReason);
    if (const std::string damage = ImageDamageText(line->Damage); !damage.empty())
        row.Reason = row.Reason.empty() ? damage : row.Reason + Utf8ToCp932Lossy("・") + damage;
    row.Crop = std::move(line->Crop);
    // Copied before the row is moved into Rows, as both are needed afterwards to find the related
    // rows.
    const std::string image = row.Image;
    const TCardNumber number = row.Number;
    View.RowAdded(Rows.Add(std::move(row)));
    // The image's other rows show the new count, the number's its twin.
    ShowImageRows(image);
    ShowNumberRows(number);
    AnyCard = true;
    View.SummaryChanged();
}

void TReadingSession::ShowImageRows(const std::string& image)
{
    for (std::size_t r = 0; r < Rows.Rows().size(); ++r)
        if (Rows.Rows()[r].Image == image)
            View.RowChanged(r);
}

void TReadingSession::ShowNumberRows(const TCardNumber& number)
{
    // Numbers without digits would all match one another, though they say nothing about the cards
    // being the same.
    if (number.Digits.empty())
        return;
    for (std::size_t r = 0; r < Rows.Rows().size(); ++r)
        if (Rows.Rows()[r].Number == number)
            View.RowChanged(r);
}

std::optional<std::string> TReadingSession::DuplicateNote(std::size_t row) const
{
    const TCardRow& card = Rows.Rows().at(row);
    if (card.Number.Digits.empty())
        return std::nullopt;
    // The row counts itself, so 1 means no twin in the window and 2 means one other.
    std::size_t same = 0;
    for (const TCardRow& other : Rows.Rows())
        same += other.Number == card.Number;
    // A card this window put into the record is that line itself.
    const bool inRecord = !card.Recorded && Season && Season->Contains(card.Number);
    if (!inRecord && same < 2)
        return std::nullopt;
    return DuplicateReadText(inRecord, same);
}

void TReadingSession::RunEnded(TReaderEnd endKind, int exitCode)
{
    // A second end for the same run does nothing, so its outcome is not merged twice.
    if (!RunGoing)
        return;
    RunGoing = false;
    TReaderRunEnd end;
    end.End = endKind;
    end.ExitCode = exitCode;
    end.Cancelled = Cancelled;
    end.AnyCard = AnyCard;
    end.Errors = Errors.LastLines(3);
    // These files gave neither a card nor an error. They must be gathered before RunFiles is
    // cleared below.
    for (const std::string& file : RunFiles)
        if (std::find(Seen.begin(), Seen.end(), file) == Seen.end())
            end.NotGot.push_back(FileNameOf(file));
    end.Refused = std::move(Refused);
    RunFiles.clear();
    View.ProgressChanged(false, ImagesDone, ImagesGiven);
    // One message when the reading ends, for all its runs.
    if (Ended)
        Ended->Then(end);
    else
        Ended = std::move(end);
    // While files wait, Ended is held for the next run's end. Cancel empties Waiting, so a
    // cancelled reading gives its message here as well.
    if (Waiting.empty()) {
        const std::optional<std::string> message = ReaderRunMessage(*Ended);
        Ended.reset();
        if (message)
            View.Warn(*message);
    }
    if (const std::optional<std::size_t> next = Rows.RowToOpenAfterReading())
        View.FocusRow(*next);
    View.SummaryChanged();
}

bool TReadingSession::Cancel()
{
    if (!RunGoing)
        return false;
    // The run counts as going until RunEnded is called, so NextRun gives none in the meantime; the
    // mark is passed on in that end's outcome.
    Cancelled = true;
    Waiting.clear();
    return true;
}

TShownCard TReadingSession::ShownRow(std::size_t row) const
{
    const TCardRow& card = Rows.Rows().at(row);
    // Fetched once, so the result and the crop's size are judged by the same table.
    const TPrizeTable table = TableInUse();
    TShownCard shown;
    shown.Number = CardNumberText(card.Number);
    shown.Status = CardStatusText(card.Status, card.Confirmed);
    shown.Look = Rows.NeedsLook(row);
    if (shown.Look && !card.Reason.empty())
        shown.Status += "\n" + card.Reason;
    if (const std::optional<std::string> duplicate = DuplicateNote(row))
        shown.Status += "\n" + *duplicate;
    shown.Result = Rows.ResultText(row, table);
    shown.Image = card.ImageName + " " + Cp932ToUtf8Lossy(Rows.CardPlaceText(row));
    shown.ImagePath = card.Image;
    shown.Crop = card.Crop;
    // Both ends are tested first: a row that passes both tests is shown at 4, not 2, and one that
    // passes neither at 1.
    shown.CropScale = Rows.ShowsBothEnds(row) ? BothEndsCropScale : Rows.ShowsLarge(row, table) ? LargeCropScale : 1;
    shown.Recorded = card.Recorded;
    return shown;
}

bool TReadingSession::MayClose()
{
    const std::size_t waiting = Rows.LooksNeeded();
    // With no row left to look at, the window may close without a question.
    return waiting == 0 || View.Ask(CloseWithLooksQuestion(waiting), false);
}

void TReadingSession::NumberTyped(std::size_t row, std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (row >= Rows.Rows().size())
        return;
    // A copy, because SetNumber replaces the number and the rows that shared the old one must
    // still be found.
    const TCardNumber before = Rows.Rows()[row].Number;
    if (!Rows.SetNumber(row, text)) {
        View.Beep();
        View.RowChanged(row);  // the number as it was
        return;
    }
    View.RowChanged(row);
    // Rows that shared the old number or share the new one say so anew.
    ShowNumberRows(before);
    ShowNumberRows(Rows.Rows()[row].Number);
    View.SummaryChanged();
    if (const std::optional<std::size_t> next = Rows.NextToLook(row))
        View.FocusRow(*next);
}

void TReadingSession::Next()
{
    if (const std::optional<std::size_t> next = Rows.NextToLook(Rows.UserRow()))
        View.FocusRow(*next);
    else
        View.Beep();
}

void TReadingSession::Confirm()
{
    const std::optional<std::size_t> row = Rows.UserRow();
    // With no row chosen, or one that Rows does not confirm, only the beep happens and the focus
    // stays.
    if (!row || !Rows.Confirm(*row)) {
        View.Beep();
        return;
    }
    View.RowChanged(*row);
    View.SummaryChanged();
    if (const std::optional<std::size_t> next = Rows.NextToLook(*row))
        View.FocusRow(*next);
}

void TReadingSession::Record()
{
    const std::vector<std::size_t> rows = Rows.TakeForRecord();
    if (rows.empty()) {
        View.Inform(Cp932ToUtf8Lossy(NothingToRecordText()));
        return;
    }
    for (const std::size_t row : rows)
        RecordCard(Rows.Rows()[row].Number, Rows.Rows()[row].Image);
    // All rows are shown anew, not just those taken: a number now in the record can change the
    // duplicate note of the rows left behind.
    for (std::size_t row = 0; row < Rows.Rows().size(); ++row)
        View.RowChanged(row);
    View.SummaryChanged();
}
