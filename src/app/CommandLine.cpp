/*
 * Runs a command from the arguments and hands back its exit code, or none when the first argument
 * is not a command. Each command turns its paths and texts to CP932 for the table code and turns
 * what comes back to UTF-8 for printing. Results go to `out`; what stops a command, or a number
 * that cannot be read, goes to `err`. A failure ends a command with 2 through one shared helper,
 * so the steps before the write decide whether a set file is made at all.
 */
#include "app/CommandLine.h"

#include "app/Announcement.h"
#include "core/CheckRecord.h"
#include "core/KumiCondition.h"
#include "app/ExchangeDeadline.h"
#include "app/Product.h"
#include "store/HostPath.h"
#include "store/LocalTime.h"
#include "store/TextCodec.h"
#include "store/TextFile.h"
#include "store/WinningNumberFile.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* Usage =
    "使い方: tavinko --from-announcement テキストファイル -o 構成ファイル.dat\n"
    "        tavinko --check 構成ファイル.dat [--json] 番号...\n"
    "        tavinko --version\n";

// The argument as UTF-8 bytes; the copy is needed because u8string gives char8_t, which
// std::string does not take.
std::string ArgumentText(const std::filesystem::path& argument)
{
    const std::u8string text = argument.u8string();
    return std::string(text.begin(), text.end());
}

std::string Utf8(const std::string& cp932)
{
    return Cp932ToUtf8Lossy(cp932);
}

void Print(std::FILE* file, const std::string& text)
{
    std::fputs(text.c_str(), file);
}

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(std::FILE* err, const std::string& text)
{
    Print(err, "tavinko: " + text + "\n");
    return 2;
}

// The set file is written last, once the table has rows, passes PrizeTableError and has a name
// CP932 can hold. Lines and prizes left out are printed before these tests, so they are seen even
// when nothing is saved.
int FromAnnouncement(const std::filesystem::path& textFile, const std::filesystem::path& setFile,
                     std::FILE* out, std::FILE* err, const TCalendarDate& today)
{
    const TLoadedText text = ReadTextFile(textFile);
    if (!text.Found)
        return Fail(err, "'" + ArgumentText(textFile) + "' がありません。");
    if (text.Fault != TStoreFault::None)
        return Fail(err, "'" + ArgumentText(textFile) + "' は読み込めません。" + Utf8(StoreFaultText(text.Fault)));
    const TAnnouncement announcement = ParseAnnouncement(text.Utf8, today.Year);
    const TAnnouncedTable made = TableOfAnnouncement(announcement);
    for (const std::string& line : made.NotUnderstood)
        Print(out, "読み取れなかった行: " + line + "\n");
    for (const std::string& name : made.Unanswered)
        Print(out, "桁数か番号が分からないので入れなかった等級: " + name + "\n");
    if (made.Table.Rows.empty())
        return Fail(err, "当せん番号が見つかりませんでした。何も書き込みません。");
    if (const auto error = PrizeTableError(made.Table))
        return Fail(err, Utf8(*error));
    const auto path = ToCp932Path(setFile);
    if (!path)
        return Fail(err, "'" + ArgumentText(setFile) + "' の名前は CP932 で表せません。");
    if (const TStoreFault fault = StorePrizeTable(*path, made.Table); fault != TStoreFault::None)
        return Fail(err, "'" + ArgumentText(setFile) + "' に保存できませんでした。" + Utf8(StoreFaultText(fault)));
    Print(out, "'" + ArgumentText(setFile) + "' に " + std::to_string(made.Table.Rows.size()) + " 等級を保存しました。\n");
    // The file is saved in both cases; 1 tells a script that something printed above was left out.
    return made.NotUnderstood.empty() && made.Unanswered.empty() ? 0 : 1;
}

// `utf8` as a quoted JSON string. Bytes from 0x80 up pass through unchanged, as JSON takes UTF-8
// as it is.
std::string JsonText(const std::string& utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

const char* OutcomeKey(TCheckOutcome outcome)
{
    switch (outcome) {
    case TCheckOutcome::Won: return "won";
    case TCheckOutcome::Possible: return "possible";
    case TCheckOutcome::Miss: break;
    }
    return "miss";
}

int Check(const std::filesystem::path& setFile, bool json, const std::vector<std::filesystem::path>& numbers,
          std::FILE* out, std::FILE* err)
{
    const auto path = ToCp932Path(setFile);
    if (!path)
        return Fail(err, "'" + ArgumentText(setFile) + "' の名前は CP932 で表せません。");
    // A missing file reads as the 2004 set, which is not what was asked for.
    std::error_code ignored;
    // With the error code given, exists does not throw; a path that cannot be examined counts as
    // not there.
    if (!std::filesystem::exists(setFile, ignored))
        return Fail(err, "'" + ArgumentText(setFile) + "' がありません。");
    const TLoadedTable loaded = LoadPrizeTable(*path);
    if (loaded.Error || loaded.Fault != TStoreFault::None)
        return Fail(err, "'" + ArgumentText(setFile) + "' は読み込めません。"
                             + Utf8(loaded.Error ? *loaded.Error : StoreFaultText(loaded.Fault)));
    // Any file reads as a set, empty where it has no keys: a set without a
    // number would call every card はずれ.
    const auto hasNumber = [](const TPrizeRow& row) {
        return std::ranges::any_of(row.Numbers, [](const std::string& number) { return !number.empty(); });
    };
    // One non-empty number in one row is enough to go on.
    if (!std::ranges::any_of(loaded.Table.Rows, hasNumber))
        return Fail(err, "'" + ArgumentText(setFile) + "' には当せん番号がありません。");
    // The worst result so far: a number that cannot be read sets 2 and the loop goes on, a
    // possible win raises only 0 to 1. A possible win followed by an unreadable number ends in 2,
    // and so does the reverse order.
    int status = 0;
    for (const std::filesystem::path& argument : numbers) {
        const std::string written = ArgumentText(argument);
        // The argument is UTF-8, while the number is parsed as CP932.
        const auto number = ParseCardNumber(Utf8ToCp932Lossy(written));
        if (!number) {
            Print(err, "tavinko: '" + written + "' は番号ではありません。\n");
            status = 2;
            continue;
        }
        // A fresh copy for each number, as a check may write normalised numbers back into its
        // table; the record below is made from that same copy.
        TPrizeTable table = loaded.Table;
        const TTableCheckResult result = CheckPrizeTable(*number, table);
        const auto check = RecordedCheckOf(*number, table, result, {});
        const std::string shown = Utf8(CardNumberShown(*number));
        const std::string words = Utf8(ResultText(*check));
        // One JSON object a line rather than an array, so each line can be parsed alone. A number
        // without a 組 has null for "kumi", and no prizes give an empty list.
        if (json) {
            std::string prizes;
            for (const std::string& prize : check->Prizes)
                prizes += (prizes.empty() ? "" : ",") + JsonText(Utf8(prize));
            Print(out, "{\"number\":" + JsonText(number->Digits) + ",\"kumi\":"
                           + (number->Group ? JsonText(*number->Group) : std::string("null")) + ",\"outcome\":\""
                           + OutcomeKey(check->Outcome) + "\",\"prizes\":[" + prizes + "],\"result\":"
                           + JsonText(words) + "}\n");
        } else {
            Print(out, shown + "\t" + words + "\n");
        }
        if (check->Outcome == TCheckOutcome::Possible && status == 0)
            status = 1;
    }
    return status;
}

}  // namespace

// None and 2 differ: an unknown first argument lets the window start, while a known command with
// wrong arguments prints the usage and must not open it.
std::optional<int> RunCommandLine(const std::vector<std::filesystem::path>& arguments, std::FILE* out,
                                  std::FILE* err, const TCalendarDate& today)
{
    if (arguments.empty())
        return std::nullopt;
    const std::string command = ArgumentText(arguments[0]);
    if (command == "--from-announcement") {
        if (arguments.size() != 4 || ArgumentText(arguments[2]) != "-o") {
            Print(err, Usage);
            return 2;
        }
        return FromAnnouncement(arguments[1], arguments[3], out, err, today);
    }
    if (command == "--check") {
        std::vector<std::filesystem::path> numbers;
        bool json = false;
        // The argument after --check is always the set file, so --json counts only from the third
        // argument on, before, between or after the numbers.
        for (std::size_t i = 2; i < arguments.size(); ++i) {
            if (ArgumentText(arguments[i]) == "--json")
                json = true;
            else
                numbers.push_back(arguments[i]);
        }
        // Tested before arguments[1] is read; --json alone is no number and ends here too.
        if (arguments.size() < 2 || numbers.empty()) {
            Print(err, Usage);
            return 2;
        }
        return Check(arguments[1], json, numbers, out, err);
    }
    if (command == "--help") {
        Print(out, Usage);
        return 0;
    }
    if (command == "--version") {
        Print(out, "tavinko " + std::string(ProductFileVersion()) + "\n");
        return 0;
    }
    return std::nullopt;
}

std::optional<int> RunCommandLine(const std::vector<std::filesystem::path>& arguments, std::FILE* out,
                                  std::FILE* err)
{
    return RunCommandLine(arguments, out, err, DateOf(LocalNow()));
}
