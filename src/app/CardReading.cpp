/*
 * Keeps the cards read from images as rows, those with a status other than Read above the read
 * ones, and decides what a correction, a confirmation or recording does to a row. Rows enter
 * through Add, change through SetNumber and Confirm, and go into the record through TakeForRecord,
 * whose Recorded mark then bars both of those. NeedsLook is the one test behind the next row, the
 * count and the summary. The rest takes in the reader's output, sizes its runs and words their
 * outcome. Row texts are converted to CP932, while run messages and questions stay UTF-8.
 */
#include "app/CardReading.h"

#include "core/CheckRecord.h"
#include "core/Cp932Path.h"
#include "app/MenuTexts.h"
#include "store/TextCodec.h"

#include <algorithm>
#include <utility>

namespace {

// Leading zeros count as digits, so "012345" passes, while an empty text or seven digits fail.
// SetNumber, Confirm, TakeForRecord and CheckOf share this test, so a number one of them takes is
// fit for the others.
bool IsNumberText(std::string_view text)
{
    return !text.empty() && text.size() <= 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<TRecordedCheck> CheckOf(const TCardNumber& number, const TPrizeTable& table)
{
    if (!IsNumberText(number.Digits))
        return std::nullopt;
    // The check works on a copy, so nothing it writes into a table reaches the caller's.
    TPrizeTable checked = table;
    const TTableCheckResult result = CheckPrizeTable(number, checked);
    // The time is left at its default, since the callers here use only the result's text and
    // outcome.
    return RecordedCheckOf(number, checked, result, {});
}

} // namespace

std::string CardStatusText(TCardStatus status, bool confirmed)
{
    // Confirmation outranks the status: a NotFound row whose number the user typed reads as
    // confirmed, though its Status stays NotFound.
    if (confirmed)
        return Utf8ToCp932Lossy("確認済み");
    switch (status) {
    case TCardStatus::Read: return Utf8ToCp932Lossy("読み取り済み");
    case TCardStatus::Check: return Utf8ToCp932Lossy("要確認");
    case TCardStatus::NotFound: return Utf8ToCp932Lossy("未検出");
    }
    return {};
}

std::string CheckReasonText(TCheckReason reason)
{
    std::string_view text;
    switch (reason) {
    case TCheckReason::None: return {};
    case TCheckReason::ReadsDisagree: text = "二つの読み取りが食い違いました"; break;
    case TCheckReason::Unsure: text = "読み取りに自信のない数字があります"; break;
    case TCheckReason::NoGroupLabel: text = "番号の行に「組」の表示が見つかりません"; break;
    case TCheckReason::MarkOnNumber: text = "番号に別の線や印が重なっています"; break;
    case TCheckReason::BothEnds: text = "はがきの両端に番号らしい行があります"; break;
    case TCheckReason::NoNumber: text = "番号が見つかりません"; break;
    case TCheckReason::OtherOnLine: text = "番号の行にほかの番号や文字があります"; break;
    case TCheckReason::NotPostcard: text = "はがきの宛名面に見えません（郵便番号の枠がありません）"; break;
    case TCheckReason::CannotSplit: text = "はがきを分けられません"; break;
    }
    return Utf8ToCp932Lossy(text);
}

std::string ImageDamageText(TImageDamage damage)
{
    switch (damage) {
    case TImageDamage::Truncated: return Utf8ToCp932Lossy("画像が途中で切れています（読めたところまでを読み取りました）。");
    case TImageDamage::Corrupt: return Utf8ToCp932Lossy("画像が壊れています（読めたところまでを読み取りました）。");
    // Leaves the switch for the empty text below, as a value outside the enumeration does.
    case TImageDamage::None: break;
    }
    return {};
}

std::size_t TCardReading::Add(TCardRow row)
{
    // Among the rows of its kind, after the last one.
    const bool look = row.Status != TCardStatus::Read;
    // A read card goes to the end. Any other goes before the first read one: with rows look, look,
    // read, a new look row lands at index 2 and the read one moves to 3.
    auto place = Entries.end();
    if (look)
        place = std::find_if(Entries.begin(), Entries.end(),
                             [](const TCardRow& r) { return r.Status == TCardStatus::Read; });
    // Taken before the insertion, which invalidates `place`.
    const auto index = static_cast<std::size_t>(place - Entries.begin());
    // The position says nothing of the order of reading once the groups are split, so the row
    // carries its own number for TakeForRecord to sort by.
    row.Arrival = Arrivals++;
    Entries.insert(place, std::move(row));
    // A row put at or above the user's pushes that card down by one: with the user on 2, an
    // insertion at 2 makes it 3. Without this the index would point to another card.
    if (UserRowAt && *UserRowAt >= index)
        ++*UserRowAt;
    return index;
}

void TCardReading::Clear()
{
    Entries.clear();
    Arrivals = 0;
    // An index kept past this point would name a row of an empty list, and RowToOpenAfterReading
    // would find no row to open.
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
    // A row out of range throws std::out_of_range, here and in the other methods that use at().
    const TCardRow& r = Entries.at(row);
    return r.Status != TCardStatus::Read && !r.Confirmed && !r.Recorded;
}

std::optional<std::size_t> TCardReading::NextToLook(std::optional<std::size_t> row) const
{
    const std::size_t count = Entries.size();
    // The search starts just past the given row and wraps, so that row itself is tried last: with
    // 4 rows and row 2 the order is 3, 0, 1, 2. If it is the only one needing a look, it is
    // returned again. An empty list never enters the loop, so the remainder is never taken by
    // zero.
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
    // A recorded row is refused first, as its number is already in the record and the two would
    // differ.
    if (r.Recorded || (!number.empty() && !IsNumberText(number)))
        return false;
    // Only the digits are replaced; the rest of the number stays as it was read.
    r.Number.Digits = std::string(number);
    // Emptying the number also takes back an earlier confirmation, so no row is left confirmed
    // here without a number.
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
    // The global qualifier is needed: inside the class the plain name finds this method, not the
    // function that words a check.
    return check ? ::ResultText(*check) : std::string();
}

bool TCardReading::ShowsLarge(std::size_t row, const TPrizeTable& table) const
{
    const std::optional<TRecordedCheck> check = CheckOf(Entries.at(row).Number, table);
    // A row without a usable number gives no check and so is not shown large.
    return check && check->Outcome != TCheckOutcome::Miss;
}

// Marks the rows while collecting them, so a second call returns only rows that became ready
// since. The indices hold until the next Add, which may shift them.
std::vector<std::size_t> TCardReading::TakeForRecord()
{
    // In the order the cards were read, not as shown: the record is a log.
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        TCardRow& r = Entries[i];
        // Status Read is enough by itself, while an unsure or missing card needs the confirmation.
        // Either way the digits must pass, so a row the user emptied stays out.
        if (!r.Recorded && IsNumberText(r.Number.Digits) && (r.Status == TCardStatus::Read || r.Confirmed)) {
            r.Recorded = true;
            rows.push_back(i);
        }
    }
    // If the first card read was fine and the second unsure but confirmed, they stand at rows 1
    // and 0, and this returns 1, 0. Arrival numbers are unique within a list, so the order is
    // fixed.
    std::sort(rows.begin(), rows.end(),
              [&](std::size_t a, std::size_t b) { return Entries[a].Arrival < Entries[b].Arrival; });
    return rows;
}

std::string TCardReading::Summary() const
{
    std::size_t check = 0, notFound = 0;
    // Counts only rows that still need a look, so the two figures fall as the user confirms or
    // records cards, while the total stays.
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (NeedsLook(i))
            (Entries[i].Status == TCardStatus::NotFound ? notFound : check) += 1;
    std::string text = "はがき " + std::to_string(Entries.size()) + " 枚";
    if (check || notFound)
        text += "（要確認 " + std::to_string(check) + " 枚・未検出 " + std::to_string(notFound) + " 枚）";
    return Utf8ToCp932Lossy(text);
}

std::size_t TCardReading::CardsInImage(std::size_t row) const
{
    // Compares the whole path, not the shown name, so files of the same name in two folders are
    // counted apart.
    const std::string& image = Entries.at(row).Image;
    return static_cast<std::size_t>(
        std::count_if(Entries.begin(), Entries.end(), [&image](const TCardRow& r) { return r.Image == image; }));
}

std::string TCardReading::CardPlaceText(std::size_t row) const
{
    return Utf8ToCp932Lossy("(" + std::to_string(Entries.at(row).Card) + "/" + std::to_string(CardsInImage(row)) +
                            " 枚)");
}

// The wider of the columns and the summary decides, and the limit comes last: columns of 450, a
// summary of 500 and a chrome of 40 give 540, or 520 where only 520 is available.
int ReadingWindowWidth(const std::vector<int>& columnWidths, int summaryWidth, int chrome, int available)
{
    int columns = 0;
    for (const int w : columnWidths)
        columns += w;
    return std::min(std::max(columns, summaryWidth) + chrome, available);
}

std::string ReadingSizeText(TWindowSize size)
{
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

std::optional<TWindowSize> ReadingSizeOfText(std::string_view text)
{
    constexpr int Least = 200, Most = 100000;
    // Splits at the first "x". A second one stays in the right half and fails the digit test, as
    // do signs and blanks.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view digits) -> std::optional<int> {
        // Six digits at most keep the value under one million, so std::stoi can neither overflow
        // nor throw.
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoi(std::string(digits));
    };
    const std::optional<int> w = number(text.substr(0, x)), h = number(text.substr(x + 1));
    // Both bounds are inclusive: "200x200" is taken, "199x520" is not.
    if (!w || !h || *w < Least || *h < Least || *w > Most || *h > Most)
        return std::nullopt;
    return TWindowSize{*w, *h};
}

// Must keep the wording of Summary, its bracketed part included, or the width measured from it no
// longer fits. Counts of up to four digits are allowed for.
std::string LongestSummaryText()
{
    return Utf8ToCp932Lossy("はがき 9999 枚（要確認 9999 枚・未検出 9999 枚）");
}

std::string ReadingWindowUsageText()
{
    return "画像から読み取りの使い方\r\n\r\n"
           "はがきを写した画像を選ぶか、この窓にドロップすると、はがきごとに番号を読み取ります。\r\n"
           "[画像] 列の (2/4 枚) は、その画像で見つかった 4 枚のうちの 2 枚目です。\r\n\r\n"
           "[要確認] と [未検出] の行は黄色で上に並びます。番号の画像をクリックすると大きく表示されます"
           "（Esc かクリックで閉じます）。\r\n"
           "番号を直して [Enter] を押すか、[この番号で確定] で確定して下さい。"
           "[次の要確認へ] で次の行に移ります。\r\n"
           "「はがきを分けられません」の行は、画像全体が写っています。はがきを離して置き直して読み取って下さい。\r\n\r\n"
           "[確認の記録に入れる] で、読み取り済みと確定した番号を確認の記録に入れます。";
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
#ifdef _WIN32
    // The reader comes in the program's zip, beside tavinko.exe.
    return Utf8ToCp932Lossy("画像からはがきの番号を読み取るには、読み取りプログラム tavinko-scan.exe が必要です。\r\n"
                            "タビンコの zip ファイルにある tavinko-scan.exe と tessdata フォルダを、"
                            "tavinko.exe と同じフォルダに置いてください。");
#else
    // Both ways a package comes: from a repository by its name, or as a
    // .deb file downloaded beside タビンコ's, which apt takes only by its path.
    return Utf8ToCp932Lossy("画像からはがきの番号を読み取るには、読み取りプログラム tavinko-scan が必要です。\r\n"
                            "パッケージ tavinko-scan をインストールしてください。\r\n"
                            "・パッケージのリポジトリから: sudo apt install tavinko-scan\r\n"
                            "・ダウンロードした .deb ファイルから（そのフォルダで）: sudo apt install ./tavinko-scan_*.deb");
#endif
}

std::string ImageNotReadText(std::string_view imageName, std::string_view cause)
{
    return std::string(imageName) + ": " + std::string(cause);
}

// Pieces may break anywhere, and Pending carries the unfinished line between calls: "ab" and then
// "c\nd" returns "abc" and keeps "d". A last line without a line end is never returned, and a
// carriage return before the line end stays in the line.
std::vector<std::string> TReaderLines::Take(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        // Tested before appending, so Pending never grows past the limit; a line of exactly that
        // length is still kept.
        if (!Skipping && Pending.size() + part.size() > MaxReaderLineBytes) {
            Pending.clear();
            Skipping = true;
            Dropped = true;
        }
        if (!Skipping)
            Pending += part;
        if (end == std::string_view::npos)
            break;
        if (!Skipping)
            lines.push_back(std::exchange(Pending, {}));
        // The line end closes a dropped line too, so the next one is taken normally. Dropped stays
        // set.
        Skipping = false;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

void TReaderErrors::Take(std::string_view bytes)
{
    // A piece that fills the limit alone replaces all that was kept, without being appended whole
    // first.
    if (bytes.size() >= MaxReaderErrorBytes) {
        Kept.assign(bytes.substr(bytes.size() - MaxReaderErrorBytes));
        return;
    }
    Kept += bytes;
    // Cuts by bytes from the front, so the oldest text kept may begin inside a line or a
    // character.
    if (Kept.size() > MaxReaderErrorBytes)
        Kept.erase(0, Kept.size() - MaxReaderErrorBytes);
}

namespace {

// The first `characters` characters of UTF-8 text, "…" after a cut.
std::string CutUtf8(std::string_view text, std::size_t characters)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character. Skipping them makes the count one of
        // characters and lets a cut fall only where a character begins.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // The cut comes at the start of the character after the last allowed one, so a text of
        // exactly `characters` characters stays whole and gets no ellipsis.
        if (seen++ == characters)
            return std::string(text.substr(0, i)) + "…";
    }
    return std::string(text);
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

// Walks Kept from its end, collecting views into it, then joins them in their original order.
// Blank lines do not use up `count`: from "a\nb\n\n" with a count of 1 comes "b".
std::string TReaderErrors::LastLines(std::size_t count) const
{
    std::vector<std::string_view> lines;
    std::string_view rest = Kept;
    while (!rest.empty() && lines.size() < count) {
        const std::size_t start = rest.find_last_of('\n', rest.size() - 1);
        const std::string_view line = start == std::string_view::npos ? rest : rest.substr(start + 1);
        if (!IsBlank(line))
            lines.push_back(line);
        rest = start == std::string_view::npos ? std::string_view() : rest.substr(0, start);
    }
    std::string text;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        std::string_view shown = *line;
        // The lines are joined with their own "\r\n", so a carriage return left from the reader
        // would double.
        while (!shown.empty() && shown.back() == '\r')
            shown.remove_suffix(1);
        text += (text.empty() ? "" : "\r\n") + CutUtf8(shown, MaxReaderErrorLineCharacters);
    }
    return text;
}

std::size_t FilesInNextRun(std::size_t waiting, const std::function<std::size_t(std::size_t)>& nameBytes,
                           std::size_t fixedBytes)
{
    // Each argument also takes a terminating NUL and a pointer on Linux,
    // quotes and a blank on a Windows command line.
    constexpr std::size_t PerArgument = 16;
    std::size_t bytes = fixedBytes;
    std::size_t files = 0;
    while (files < waiting) {
        bytes += nameBytes(files) + PerArgument;
        // The first file is taken even when it alone exceeds the limit; otherwise a run would get
        // no file and the waiting ones would never shrink. With 100 fixed bytes and names of 50,
        // each file costs 66, so 483 go in (31,978 bytes) and the 484th does not.
        if (files > 0 && bytes > MaxReaderArgumentBytes)
            break;
        ++files;
    }
    return files;
}

std::string ListedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < MaxListedLines; ++i)
        text += (i ? "\r\n" : "") + lines[i];
    // Exactly MaxListedLines lines get no tail; 12 lines show ten and then a count of 2.
    if (lines.size() > MaxListedLines)
        text += "\r\nほか " + std::to_string(lines.size() - MaxListedLines) + " 件";
    return text;
}

bool TReaderRunEnd::Failed() const
{
    // 0: all read, 1: some need a look, 2: an image it names could not be read.
    const bool exitedAsItSays =
        End == TReaderEnd::Exited && (ExitCode == 0 || ExitCode == 1 || (ExitCode == 2 && !Refused.empty()));
    // Images that no line named make a run a failure even when the exit status is 0.
    return !exitedAsItSays || !NotGot.empty();
}

void TReaderRunEnd::Then(const TReaderRunEnd& next)
{
    // Must come before the lists are joined, because Failed reads NotGot and Refused: with the
    // next run's NotGot already added, this run would seem to have failed and the other's end and
    // words would be lost.
    if (!Failed() && next.Failed()) {
        End = next.End;
        ExitCode = next.ExitCode;
        Errors = next.Errors;
    }
    Cancelled = Cancelled || next.Cancelled;
    AnyCard = AnyCard || next.AnyCard;
    NotGot.insert(NotGot.end(), next.NotGot.begin(), next.NotGot.end());
    Refused.insert(Refused.end(), next.Refused.begin(), next.Refused.end());
}

std::optional<std::string> ReaderRunMessage(const TReaderRunEnd& end)
{
    // A stop by the user silences everything, even a failure or refused images from an earlier run
    // joined by Then.
    if (end.Cancelled)
        return std::nullopt;
    if (!end.Failed())
        return end.Refused.empty() ? std::nullopt : std::optional<std::string>(ListedLines(end.Refused));
    std::string text = end.AnyCard ? "画像の読み取りが途中で止まりました。読み取れたはがきは一覧に残っています。"
                                   : "画像を読み取れませんでした。";
    switch (end.End) {
    case TReaderEnd::NotStarted: text += "\r\n読み取りプログラムを起動できませんでした。"; break;
    case TReaderEnd::Crashed: text += "\r\n読み取りプログラムが異常終了しました。"; break;
    // The code shown can be 0 or 1, when the failure lies only in images left unnamed.
    case TReaderEnd::Exited:
        text += "\r\n読み取りプログラムが終了コード " + std::to_string(end.ExitCode) + " で終わりました。";
        break;
    }
    if (!end.Errors.empty())
        text += "\r\n" + end.Errors;
    if (!end.NotGot.empty())
        text += "\r\n\r\n読み取っていない画像:\r\n" + ListedLines(end.NotGot);
    if (!end.Refused.empty())
        text += "\r\n\r\n読み取れなかった画像:\r\n" + ListedLines(end.Refused);
    return text;
}

std::string NothingToRecordText()
{
    return Utf8ToCp932Lossy("記録に入れるはがきがありません。要確認・未検出のはがきは、番号を確かめるか入力して"
                            "「確定」してから入れてください。");
}

std::string ImageFilesFilterName()
{
    return Utf8ToCp932Lossy("画像");
}

std::string AllFilesFilterName()
{
    return Utf8ToCp932Lossy("すべてのファイル");
}

// `same` counts the row itself, so it speaks only from 2 up. When both facts hold they are joined
// with a middle dot.
std::string DuplicateReadText(bool inRecord, std::size_t same)
{
    std::string text = "二重: ";
    if (inRecord)
        text += "確認の記録にあります";
    if (same > 1)
        text += std::string(inRecord ? "・" : "") + "この読み取りに " + std::to_string(same) + " 枚あります";
    return Utf8ToCp932Lossy(text);
}

std::string ImagesReadBeforeQuestion(const std::vector<std::string>& names)
{
    return "読み取り済みの画像が " + std::to_string(names.size()) + " 件あります:\r\n" + ListedLines(names) +
           "\r\n\r\nこれらの画像を飛ばしますか？（「いいえ」でもう一度読み取ります）";
}

std::string CloseWithLooksQuestion(std::size_t waiting)
{
    return "確認していない「要確認」「未検出」のはがきが " + std::to_string(waiting) +
           " 枚あります。\r\n画面を閉じますか？（一覧は次に開いたときも残っています）";
}
