/*
 * Keeps seasons, prize tables, checked lines, pile names and single values in one SQLite database.
 * The methods that read or write rows go through Ready or Begin, which open the file when needed,
 * so a failed opening is tried again at the next call. SQLite errors go through Failed, which
 * leaves their cause in Fault, while the result tells the caller only that it failed. Begin and
 * Commit count their depth, so that several calls can share one transaction, and Rollback ends all
 * levels at once. Deleted lines are only marked, which lets Restore bring them back until the next
 * opening removes them.
 */
#include "store/SeasonStore.h"

#include "store/HostPath.h"
#include "store/LocalTime.h"
#include "store/TextCodec.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include <sqlite3.h>

#ifdef TAVINKO_SQLITE_DLL
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// A field as "<length>:<bytes>", so that any byte may stand in it.
void AppendField(std::string& text, std::string_view field)
{
    // "ab" is written as "2:ab" and an empty field as "0:".
    text += std::to_string(field.size());
    text += ':';
    text += field;
}

// Takes one field off the front of `text` and gives a view of its bytes, so the text behind it
// must outlive the result. Without a whole field `text` stays where it was.
std::optional<std::string_view> NextField(std::string_view& text)
{
    std::size_t length = 0;
    // Eight digits at most are read, so the length cannot overflow.
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 8; ++i)
        length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    // The order of the tests matters: i is known to be below the size before the subtraction,
    // which could wrap otherwise. "5:abc" is refused because only three bytes follow.
    if (i == 0 || i >= text.size() || text[i] != ':' || text.size() - i - 1 < length)
        return std::nullopt;
    const std::string_view field = text.substr(i + 1, length);
    text.remove_prefix(i + 1 + length);
    return field;
}

// Takes NextField's result as it comes, so a missing field passes through as none. One or two
// digits are read, which gives 0 to 99; "007" is refused.
std::optional<int> SmallNumber(std::optional<std::string_view> field)
{
    if (!field || field->empty() || field->size() > 2)
        return std::nullopt;
    int value = 0;
    for (char c : *field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A list of prize names or notes: none of them holds a line end.
std::string JoinLines(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += items[i];
    }
    return text;
}

// `any` tells an empty list from a list of one empty item, since JoinLines gives an empty text for
// both.
std::vector<std::string> SplitLines(std::string_view text, bool any)
{
    std::vector<std::string> items;
    if (!any)
        return items;
    // Each line end starts another item, so "a" with a line end after it gives "a" and an empty
    // item, just as JoinLines wrote it.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        items.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return items;
        start = end + 1;
    }
}

std::string TimeText(const TRecordTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                  t.Second);
    return text;
}

TRecordTime TimeOf(std::string_view text)
{
    // Fields that the text does not give keep the defaults of TRecordTime. The copy below is
    // needed because sscanf reads up to a terminating zero, which a view need not have.
    TRecordTime t;
    std::sscanf(std::string(text).c_str(), "%d-%d-%d %d:%d:%d", &t.Year, &t.Month, &t.Day, &t.Hour, &t.Minute,
                &t.Second);
    return t;
}

// "tavinko-record.corrupt-20270101-233000.db": the old name kept inside the
// new one, and a number added when that is taken too.
fs::path SetAsideName(const fs::path& file, TSeasonSetAside why)
{
    const TRecordTime t = LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.Year, t.Month, t.Day, t.Hour, t.Minute,
                  t.Second);
    const std::string kind = why == TSeasonSetAside::Newer ? ".newer-" : ".corrupt-";
    const fs::path stem = file.stem();
    // The first try adds no number, the next ones "-2", "-3" and so on. The parts are joined in
    // the path's native characters, so the old name goes over unconverted.
    for (int n = 1;; ++n) {
        fs::path name = file.parent_path()
                        / (stem.native() + fs::path(kind + stamp + (n > 1 ? "-" + std::to_string(n) : "")).native()
                           + file.extension().native());
        std::error_code error;
        if (!fs::exists(name, error))
            return name;
    }
}

// The suffix goes after the whole name, extension included, as SQLite names its side files: "x.db"
// has "x.db-wal".
fs::path WithSuffix(const fs::path& file, const char* suffix)
{
    fs::path name = file;
    name += suffix;
    return name;
}

}  // namespace

// Writes each row as name, digits, note, count of numbers and the numbers, with nothing between
// rows. Name "A", 3 digits, no note and the number 123 give "1:A1:30:1:13:123". TableId finds a
// table by comparing this text, so a change of the form would make known tables look new.
std::string EncodeTable(const TPrizeTable& table)
{
    std::string text;
    for (const TPrizeRow& row : table.Rows) {
        AppendField(text, row.Name);
        AppendField(text, std::to_string(row.Digits));
        AppendField(text, row.Note);
        // DecodeTable reads Digits and this count through SmallNumber, so a row can be read back
        // only while both are from 0 to 99.
        AppendField(text, std::to_string(row.Numbers.size()));
        for (const std::string& number : row.Numbers)
            AppendField(text, number);
    }
    return text;
}

// All or nothing: one field that does not fit gives none for the whole table. An empty text is a
// table without rows.
std::optional<TPrizeTable> DecodeTable(std::string_view text)
{
    TPrizeTable table;
    while (!text.empty()) {
        TPrizeRow row;
        // Each call moves `text` on, so these lines must stay in the order in which EncodeTable
        // writes the fields.
        const auto name = NextField(text);
        const auto digits = SmallNumber(NextField(text));
        const auto note = NextField(text);
        const auto count = SmallNumber(NextField(text));
        if (!name || !digits || !note || !count)
            return std::nullopt;
        row.Name = *name;
        row.Digits = *digits;
        row.Note = *note;
        for (int i = 0; i < *count; ++i) {
            const auto number = NextField(text);
            if (!number)
                return std::nullopt;
            row.Numbers.emplace_back(*number);
        }
        table.Rows.push_back(std::move(row));
    }
    return table;
}

std::string SeasonFaultText(TSeasonFault fault)
{
    std::string_view text;
    switch (fault) {
    case TSeasonFault::None: return {};
    case TSeasonFault::Busy:
        text = "別のタビンコが確認の記録を使っています。この確認は記録に残りません。";
        break;
    case TSeasonFault::DiskFull:
        text = "ディスクに空きがないため、確認の記録に行を残せません。";
        break;
    case TSeasonFault::ReadOnly:
        text = "確認の記録のファイルに書き込めないため、行を残せません。";
        break;
    case TSeasonFault::Failed: text = "確認の記録のファイルに書き込めなかったため、行を残せません。"; break;
    case TSeasonFault::Missing:
        text = "確認の記録に使う sqlite3.dll がプログラムのフォルダにないため、行を残せません。";
        break;
    }
    // The texts above are UTF-8, while the result is CP932.
    return Utf8ToCp932Lossy(text);
}

std::string SeasonOpeningText(const TSeasonOpening& opening)
{
    if (opening.SetAside == TSeasonSetAside::None)
        return {};
    const std::string why = opening.SetAside == TSeasonSetAside::Newer
                                ? "新しい版のタビンコが書いた確認の記録は、この版では使えません。"
                                : "確認の記録のファイルが壊れていました。";
    // This name is CP932 already, so it is joined between converted parts; passed through the same
    // conversion it would be misread as UTF-8. A name that CP932 cannot hold is shown as "?".
    const std::string name = ToCp932Path(opening.MovedTo.filename()).value_or("?");
    return Utf8ToCp932Lossy(why + "そのファイルは '") + name
           + Utf8ToCp932Lossy("' に名前を変えて残し、新しい記録を始めました。");
}

namespace {

// The schema, one step from each version to the next: a database of
// version N runs the steps after N, in one transaction.
constexpr const char* MigrationSteps[] = {
    // 0 -> 1
    "CREATE TABLE seasons(id INTEGER PRIMARY KEY, name BLOB NOT NULL, file BLOB NOT NULL,"
    "  tableid INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL);"
    "CREATE TABLE tables(id INTEGER PRIMARY KEY, season INTEGER NOT NULL, numbers BLOB NOT NULL,"
    "  UNIQUE(season, numbers));"
    "CREATE TABLE lines(id INTEGER PRIMARY KEY, season INTEGER NOT NULL, number BLOB NOT NULL,"
    "  grp BLOB NOT NULL, checked TEXT NOT NULL,"
    "  outcome INTEGER NOT NULL, prizes BLOB NOT NULL, notes BLOB NOT NULL, tableid INTEGER NOT NULL,"
    "  first_outcome INTEGER NOT NULL, first_prizes BLOB NOT NULL, first_notes BLOB NOT NULL,"
    "  first_table INTEGER NOT NULL, source INTEGER NOT NULL, image BLOB NOT NULL, place BLOB NOT NULL,"
    "  pile BLOB NOT NULL, sender BLOB NOT NULL, exchanged INTEGER NOT NULL, duplicate INTEGER NOT NULL,"
    "  deleted INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX lines_of_season ON lines(season, deleted);"
    "CREATE TABLE piles(id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE);"
    "CREATE TABLE kept(key TEXT PRIMARY KEY, value BLOB NOT NULL);",
    // 1 -> 2: what the 組 conditions said of each judgement
    "ALTER TABLE lines ADD COLUMN kumi_note BLOB NOT NULL DEFAULT x'';"
    "ALTER TABLE lines ADD COLUMN first_kumi_note BLOB NOT NULL DEFAULT x'';",
    // 2 -> 3: a read card's image is its host path in UTF-8, which CP932
    // could not always write; the CP932 ones kept so far are converted
    "UPDATE lines SET image = cp932_to_utf8(image) WHERE image <> x'';",
};
// A new step and a higher version have to come together. Steps that databases have already run
// must stay as they are, since a database at a later version does not run them again.
static_assert(std::size(MigrationSteps) == SeasonSchemaVersion);

// BindLine and LineAt follow this order by position. A new column needs its place in both and
// another "?" in AddLines.
constexpr const char* LineColumns =
    "number, grp, checked, outcome, prizes, notes, tableid, first_outcome, first_prizes, first_notes,"
    " first_table, source, image, place, pile, sender, exchanged, duplicate, kumi_note, first_kumi_note";

// Owns one prepared statement and remembers the code of its last prepare or step. When preparing
// fails, Handle stays null, Step gives false and Result still holds the reason, so callers need to
// look only after stepping. Parameters count from 1 and columns from 0.
class TStatement {
public:
    TStatement(sqlite3* db, const char* sql) { Code = sqlite3_prepare_v2(db, sql, -1, &Handle, nullptr); }
    ~TStatement() { sqlite3_finalize(Handle); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    bool Ok() const { return Code == SQLITE_OK || Code == SQLITE_ROW || Code == SQLITE_DONE; }
    int Result() const { return Code; }
    TStatement& Bind(int i, std::int64_t value)
    {
        sqlite3_bind_int64(Handle, i, value);
        return *this;
    }
    TStatement& Bind(int i, std::string_view bytes)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so that a temporary, such as the
        // text JoinLines returns, may be bound.
        sqlite3_bind_blob64(Handle, i, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        return *this;
    }
    // One step: true while it gives a row.
    bool Step()
    {
        if (!Handle)
            return false;
        Code = sqlite3_step(Handle);
        return Code == SQLITE_ROW;
    }
    void Reset()
    {
        // Code is left alone, so the result of the last step can still be asked for after a reset.
        sqlite3_reset(Handle);
        sqlite3_clear_bindings(Handle);
    }
    std::int64_t Int(int i) const { return sqlite3_column_int64(Handle, i); }
    std::string Bytes(int i) const
    {
        // SQLite gives a null pointer for an empty blob as well as for NULL, and both become an
        // empty string. The bytes are copied because the pointer ends with the next step or reset.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(Handle, i));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(Handle, i))) : std::string();
    }

private:
    sqlite3_stmt* Handle = nullptr;
    int Code = SQLITE_OK;
};

// The migration's cp932_to_utf8(bytes), through the program's one converter.
void Cp932ToUtf8Function(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto* data = static_cast<const char*>(sqlite3_value_blob(values[0]));
    const std::string utf8 =
        Cp932ToUtf8Lossy(std::string_view(data ? data : "", static_cast<std::size_t>(sqlite3_value_bytes(values[0]))));
    sqlite3_result_blob64(context, utf8.data(), utf8.size(), SQLITE_TRANSIENT);
}

bool IsDamage(int code)
{
    // The low byte of an extended code is its primary code, so each special kind of SQLITE_CORRUPT
    // counts as well.
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a line's columns hold, in LineColumns' order from `first`.
void BindLine(TStatement& s, int first, const TSeasonLine& line)
{
    // `first` is 2 in AddLines, where the season takes parameter 1. The two KumiNote values stand
    // at the end, apart from the rest of their judgements.
    s.Bind(first, line.Number).Bind(first + 1, line.Group).Bind(first + 2, TimeText(line.Time));
    s.Bind(first + 3, static_cast<std::int64_t>(line.Now.Outcome)).Bind(first + 4, JoinLines(line.Now.Prizes));
    s.Bind(first + 5, JoinLines(line.Now.Notes)).Bind(first + 6, line.Now.Table);
    s.Bind(first + 7, static_cast<std::int64_t>(line.First.Outcome)).Bind(first + 8, JoinLines(line.First.Prizes));
    s.Bind(first + 9, JoinLines(line.First.Notes)).Bind(first + 10, line.First.Table);
    s.Bind(first + 11, static_cast<std::int64_t>(line.Source)).Bind(first + 12, line.Image);
    s.Bind(first + 13, line.Place).Bind(first + 14, line.Pile).Bind(first + 15, line.Sender);
    s.Bind(first + 16, std::int64_t{line.Exchanged}).Bind(first + 17, std::int64_t{line.Duplicate});
    s.Bind(first + 18, line.Now.KumiNote).Bind(first + 19, line.First.KumiNote);
}

// Reads four neighbouring columns: outcome, prizes, notes and table. LineAt adds KumiNote, whose
// columns stand elsewhere.
TLineJudgement JudgementAt(const TStatement& s, int first)
{
    TLineJudgement judgement;
    judgement.Outcome = static_cast<TCheckOutcome>(s.Int(first));
    const std::string prizes = s.Bytes(first + 1);
    // An empty text is taken as no items.
    judgement.Prizes = SplitLines(prizes, !prizes.empty());
    const std::string notes = s.Bytes(first + 2);
    judgement.Notes = SplitLines(notes, !notes.empty());
    judgement.Table = s.Int(first + 3);
    return judgement;
}

// Expects the id in column 0 and LineColumns from column 1, as Lines selects them.
TSeasonLine LineAt(const TStatement& s)
{
    TSeasonLine line;
    line.Id = s.Int(0);
    line.Number = s.Bytes(1);
    line.Group = s.Bytes(2);
    line.Time = TimeOf(s.Bytes(3));
    line.Now = JudgementAt(s, 4);
    line.First = JudgementAt(s, 8);
    line.Source = static_cast<TLineSource>(s.Int(12));
    line.Image = s.Bytes(13);
    line.Place = s.Bytes(14);
    line.Pile = s.Bytes(15);
    line.Sender = s.Bytes(16);
    line.Exchanged = s.Int(17) != 0;
    line.Duplicate = s.Int(18) != 0;
    line.Now.KumiNote = s.Bytes(19);
    line.First.KumiNote = s.Bytes(20);
    return line;
}

}  // namespace

struct TSeasonStore::TDatabase {
    sqlite3* Handle = nullptr;
    // Prepared once: a check's line is one insert, and preparing costs as much.
    std::unique_ptr<TStatement> InsertLine;
    ~TDatabase()
    {
        // Members are destroyed only after this body. Without the reset the insert would still be
        // there at the close, which sqlite3_close_v2 would then put off until the statement is
        // finalized.
        InsertLine.reset();
        sqlite3_close_v2(Handle);
    }
};

TSeasonStore::TSeasonStore(fs::path hostFile, std::chrono::milliseconds busyWait)
    : HostFile(std::move(hostFile)), BusyWait(busyWait)
{
}

TSeasonStore::~TSeasonStore() { Close(); }

bool TSeasonStore::IsOpen() const { return Db != nullptr; }

void TSeasonStore::Close()
{
    // A depth above 0 is a transaction that was not committed; its changes are dropped.
    if (Db && Depth > 0)
        sqlite3_exec(Db->Handle, "ROLLBACK", nullptr, nullptr, nullptr);
    Depth = 0;
    Db.reset();
}

// Sorts an SQLite code into a Fault and always gives false, so that callers can write "ok ||
// Failed(code)".
bool TSeasonStore::Failed(int code)
{
    const int primary = code & 0xFF;
    // A full or write-protected disk may reach SQLite as a general I/O error, so the system's own
    // error number is looked at as well.
    const int error = Db ? sqlite3_system_errno(Db->Handle) : 0;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        Fault = TSeasonFault::Busy;
    else if (primary == SQLITE_FULL || error == ENOSPC || error == EFBIG
#ifdef EDQUOT
             || error == EDQUOT
#endif
    )
        Fault = TSeasonFault::DiskFull;
    else if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN
             || error == EACCES || error == EROFS)
        Fault = TSeasonFault::ReadOnly;
    else
        Fault = TSeasonFault::Failed;
    // A failed statement may have ended the transaction it was in; the
    // transaction's owner finds out at its commit.
    if (Db && Depth == 0 && !sqlite3_get_autocommit(Db->Handle))
        sqlite3_exec(Db->Handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool TSeasonStore::Run(const char* sql)
{
    // sqlite3_exec runs all statements in the text in turn and stops at the first that fails.
    const int code = sqlite3_exec(Db->Handle, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK || Failed(code);
}

const TSeasonOpening& TSeasonStore::Open()
{
    if (Db)
        return Opening;
    // Before the first success each try starts with a fresh report. After it, a reopening keeps
    // what the report says of a file set aside.
    const bool first = !Opened;
    if (first)
        Opening = {};
#ifdef TAVINKO_SQLITE_DLL
    // The library is delay-loaded: a call into a DLL that is not there would
    // end the program, so it is looked for first.
    static const bool libraryThere = LoadLibraryW(L"" TAVINKO_SQLITE_DLL) != nullptr;
    if (!libraryThere) {
        Fault = TSeasonFault::Missing;
        Opening.Fault = Fault;
        return Opening;
    }
#endif
    // Once for a corrupt or newer file, which is set aside, then for the new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Db = std::make_unique<TDatabase>();
        // SQLite takes file names in UTF-8. u8string gives char8_t, so its bytes are copied into a
        // plain string.
        const std::u8string utf8 = HostFile.u8string();
        const std::string name(utf8.begin(), utf8.end());
        int code = sqlite3_open_v2(name.c_str(), &Db->Handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        TSeasonSetAside damage = TSeasonSetAside::None;
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(Db->Handle, 1);
            // The wait is set before the lock is asked for, so that another instance that is just
            // closing has time to let go.
            sqlite3_busy_timeout(Db->Handle, static_cast<int>(BusyWait.count()));
            // One instance at a time: the exclusive lock is taken by the
            // first write below and held while the program runs, so a second
            // one waits, then says so, and never interleaves its lines.
            code = sqlite3_exec(Db->Handle,
                                "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                " BEGIN IMMEDIATE; COMMIT;",
                                nullptr, nullptr, nullptr);
        }
        std::int64_t version = 0;
        if (code == SQLITE_OK) {
            // A sound file gives the single row "ok"; the 1 ends the check at the first problem.
            TStatement check(Db->Handle, "PRAGMA quick_check(1)");
            if (!check.Step())
                code = check.Result();
            else if (check.Bytes(0) != "ok")
                damage = TSeasonSetAside::Corrupt;
        }
        if (code == SQLITE_OK && damage == TSeasonSetAside::None) {
            // A new file has version 0 and so runs all the migration steps.
            TStatement user(Db->Handle, "PRAGMA user_version");
            if (user.Step())
                version = user.Int(0);
            else
                code = user.Result();
            if (version > SeasonSchemaVersion)
                damage = TSeasonSetAside::Newer;
        }
        // A file that is no database makes the calls above fail before any check can report on it,
        // so the code is judged too.
        if (IsDamage(code))
            damage = TSeasonSetAside::Corrupt;
        if (damage != TSeasonSetAside::None && attempt == 0) {
            // The connection is closed first, since a database file must not be moved while SQLite
            // has it open.
            Db.reset();
            const fs::path movedTo = SetAsideName(HostFile, damage);
            std::error_code error;
            fs::rename(HostFile, movedTo, error);
            if (error) {
                Fault = TSeasonFault::Failed;
                break;
            }
            // The side files belong to the old database and go with it. A log left behind would
            // lie beside the new file under its name.
            for (const char* suffix : {"-wal", "-shm"})
                if (fs::exists(WithSuffix(HostFile, suffix), error))
                    fs::rename(WithSuffix(HostFile, suffix), WithSuffix(movedTo, suffix), error);
            Opening.SetAside = damage;
            Opening.MovedTo = movedTo;
            continue;
        }
        if (code != SQLITE_OK || damage != TSeasonSetAside::None) {
            // When the check found the damage, code is still SQLITE_OK, so Failed is given
            // SQLITE_CORRUPT instead.
            Failed(code == SQLITE_OK ? SQLITE_CORRUPT : code);
            break;
        }
        if (version < SeasonSchemaVersion) {
            // The last migration step calls this function, and SQLite knows it only on the
            // connection where it was registered, so it comes before the steps.
            sqlite3_create_function(Db->Handle, "cp932_to_utf8", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                    Cp932ToUtf8Function, nullptr, nullptr);
            // The new version number is stored in the same transaction as the steps, so an
            // interrupted migration starts again from the old version. A database of version 1
            // runs the entries at 1 and 2.
            std::string steps = "BEGIN IMMEDIATE;";
            for (auto step = static_cast<std::size_t>(version); step < std::size(MigrationSteps); ++step)
                steps += MigrationSteps[step];
            steps += "PRAGMA user_version=" + std::to_string(SeasonSchemaVersion) + "; COMMIT;";
            // A failing step leaves the transaction open. Depth is 0 here, so Failed rolls it
            // back.
            if (!Run(steps.c_str()))
                break;
        }
        // Deleted lines were kept for an undo in the run that deleted them.
        if (!Run("DELETE FROM lines WHERE deleted <> 0"))
            break;
        Opened = true;
        Fault = TSeasonFault::None;
        Opening.Fault = TSeasonFault::None;
        return Opening;
    }
    // Only a break leads here. With Db null again, Ready sees the failure and the next call makes
    // another try.
    Opening.Fault = Fault;
    Db.reset();
    return Opening;
}

bool TSeasonStore::Ready()
{
    // What Open returns is dropped; only whether Db is there afterwards counts.
    return Db || (Open(), Db != nullptr);
}

// Only the outermost call starts a transaction; inner ones just count. IMMEDIATE takes the write
// lock at once, so that a busy database shows here and not halfway through the writes.
bool TSeasonStore::Begin()
{
    if (!Ready())
        return false;
    if (Depth == 0 && !Run("BEGIN IMMEDIATE"))
        return false;
    ++Depth;
    return true;
}

bool TSeasonStore::Commit()
{
    if (!Db || Depth == 0)
        return false;
    // After two calls of Begin the first Commit gives true with nothing stored yet; only the
    // second one writes.
    if (--Depth > 0)
        return true;
    // SQLite may roll a transaction back by itself after some errors. The writes are gone then, so
    // this must not count as a success.
    if (sqlite3_get_autocommit(Db->Handle))  // a failed statement ended it
        return Failed(SQLITE_ABORT);
    const int code = sqlite3_exec(Db->Handle, "COMMIT", nullptr, nullptr, nullptr);
    // Depth is 0 by now, so Failed rolls back a transaction that a failed COMMIT leaves open.
    return code == SQLITE_OK || Failed(code);
}

void TSeasonStore::Rollback()
{
    if (!Db || Depth == 0)
        return;
    // All levels end together. An outer caller's Commit then finds the depth at 0 and gives false.
    Depth = 0;
    sqlite3_exec(Db->Handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<TSeasonInfo> TSeasonStore::Seasons()
{
    std::vector<TSeasonInfo> seasons;
    if (!Ready())
        return seasons;
    // The subqueries count a season's lines that are not deleted and find the highest id among
    // them; COALESCE makes that 0 for a season without lines.
    TStatement s(Db->Handle,
                 "SELECT id, name, file, tableid, created,"
                 " (SELECT COUNT(*) FROM lines WHERE lines.season = seasons.id AND deleted = 0),"
                 " (SELECT COALESCE(MAX(id), 0) FROM lines WHERE lines.season = seasons.id AND deleted = 0)"
                 " FROM seasons ORDER BY id");
    while (s.Step())
        seasons.push_back({s.Int(0), s.Bytes(1), s.Bytes(2), s.Int(3), TimeOf(s.Bytes(4)),
                           static_cast<std::size_t>(s.Int(5)), s.Int(6)});
    // Step gives false at the end and on an error alike; only SQLITE_DONE means that the list is
    // whole. After an error the rows read so far are still returned, with Fault set.
    if (s.Result() != SQLITE_DONE)
        Failed(s.Result());
    return seasons;
}

std::optional<std::int64_t> TSeasonStore::AddSeason(const std::string& name, const std::string& file,
                                                     const TRecordTime& created)
{
    if (!Ready())
        return std::nullopt;
    // tableid is not given, so it starts at the schema's 0 until SetSeasonTable sets it.
    TStatement s(Db->Handle, "INSERT INTO seasons(name, file, created) VALUES(?, ?, ?)");
    s.Bind(1, name).Bind(2, file).Bind(3, TimeText(created));
    if (s.Step() || s.Result() != SQLITE_DONE)
        return Failed(s.Result()), std::nullopt;
    Fault = TSeasonFault::None;
    return sqlite3_last_insert_rowid(Db->Handle);
}

bool TSeasonStore::SetSeasonTable(std::int64_t season, std::int64_t table)
{
    if (!Ready())
        return false;
    TStatement s(Db->Handle, "UPDATE seasons SET tableid = ? WHERE id = ?");
    s.Bind(1, table).Bind(2, season);
    // An id that no season has also ends in SQLITE_DONE and counts as success.
    return (!s.Step() && s.Result() == SQLITE_DONE) || Failed(s.Result());
}

bool TSeasonStore::SetSeasonFile(std::int64_t season, const std::string& name, const std::string& file)
{
    if (!Ready())
        return false;
    TStatement s(Db->Handle, "UPDATE seasons SET name = ?, file = ? WHERE id = ?");
    s.Bind(1, name).Bind(2, file).Bind(3, season);
    return (!s.Step() && s.Result() == SQLITE_DONE) || Failed(s.Result());
}

// Gives the id of the season's equal table and adds one only when there is none, so lines judged
// by the same numbers share a row.
std::optional<std::int64_t> TSeasonStore::TableId(std::int64_t season, const TPrizeTable& table)
{
    if (!Ready())
        return std::nullopt;
    const std::string numbers = EncodeTable(table);
    TStatement find(Db->Handle, "SELECT id FROM tables WHERE season = ? AND numbers = ?");
    find.Bind(1, season).Bind(2, numbers);
    if (find.Step())
        return find.Int(0);
    // The step gave no row: SQLITE_DONE means that the table is new, anything else is an error and
    // must not lead to the insert.
    if (find.Result() != SQLITE_DONE)
        return Failed(find.Result()), std::nullopt;
    TStatement add(Db->Handle, "INSERT INTO tables(season, numbers) VALUES(?, ?)");
    add.Bind(1, season).Bind(2, numbers);
    if (add.Step() || add.Result() != SQLITE_DONE)
        return Failed(add.Result()), std::nullopt;
    return sqlite3_last_insert_rowid(Db->Handle);
}

// None stands both for an id that is not there and for a text that DecodeTable refuses.
std::optional<TPrizeTable> TSeasonStore::Table(std::int64_t table)
{
    if (!Ready())
        return std::nullopt;
    TStatement s(Db->Handle, "SELECT numbers FROM tables WHERE id = ?");
    s.Bind(1, table);
    if (!s.Step())
        return std::nullopt;
    return DecodeTable(s.Bytes(0));
}

std::vector<TSeasonLine> TSeasonStore::Lines(std::int64_t season)
{
    std::vector<TSeasonLine> lines;
    if (!Ready())
        return lines;
    TStatement s(Db->Handle, (std::string("SELECT id, ") + LineColumns
                              + " FROM lines WHERE season = ? AND deleted = 0 ORDER BY id")
                                 .c_str());
    s.Bind(1, season);
    while (s.Step())
        lines.push_back(LineAt(s));
    if (s.Result() != SQLITE_DONE)
        Failed(s.Result());
    return lines;
}

bool TSeasonStore::AddLine(std::int64_t season, TSeasonLine& line)
{
    // The span covers the caller's own line, so AddLines sets its Id directly.
    return AddLines(season, std::span(&line, 1)) == 1;
}

// Adds the lines in one transaction. When goOn stops it, the lines added so far are committed and
// counted; when an insert fails, all are rolled back and the result is 0.
std::size_t TSeasonStore::AddLines(std::int64_t season, std::span<TSeasonLine> lines, const TSeasonGoOn& goOn)
{
    if (lines.empty() || !Begin())
        return 0;
    if (!Db->InsertLine)
        Db->InsertLine = std::make_unique<TStatement>(
            Db->Handle, (std::string("INSERT INTO lines(season, ") + LineColumns
                         + ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .c_str());
    TStatement& s = *Db->InsertLine;
    std::size_t added = 0;
    for (TSeasonLine& line : lines) {
        // goOn is asked after each full SeasonStepLines lines and not before the first one.
        if (goOn && added > 0 && added % SeasonStepLines == 0 && !goOn(added))
            break;
        s.Bind(1, season);
        BindLine(s, 2, line);
        if (s.Step() || s.Result() != SQLITE_DONE) {
            // Depth is above 0 here, so Failed only notes the cause and the rollback is left to
            // the call below.
            Failed(s.Result());
            // The statement is kept for later calls, so it is reset after a failure as well.
            s.Reset();
            Rollback();
            return 0;
        }
        s.Reset();
        // Ids are set before the commit, so they are good only when the result is not 0.
        line.Id = sqlite3_last_insert_rowid(Db->Handle);
        ++added;
    }
    if (!Commit())
        return 0;
    Fault = TSeasonFault::None;
    return added;
}

// Replaces the current judgement of each line and leaves the first_ columns alone, which keep the
// judgement from when it was added. Either all lines change or none.
bool TSeasonStore::Rejudge(std::span<const TSeasonLine> lines)
{
    if (!Begin())
        return false;
    TStatement s(Db->Handle,
                 "UPDATE lines SET outcome = ?, prizes = ?, notes = ?, tableid = ?, kumi_note = ? WHERE id = ?");
    for (const TSeasonLine& line : lines) {
        s.Bind(1, static_cast<std::int64_t>(line.Now.Outcome)).Bind(2, JoinLines(line.Now.Prizes));
        s.Bind(3, JoinLines(line.Now.Notes)).Bind(4, line.Now.Table).Bind(5, line.Now.KumiNote).Bind(6, line.Id);
        if (s.Step() || s.Result() != SQLITE_DONE) {
            Failed(s.Result());
            Rollback();
            return false;
        }
        // SQLite refuses new values for a statement that was stepped and not reset.
        s.Reset();
    }
    return Commit();
}

// `sql` must take the value as its first parameter and the line's id as its second.
bool TSeasonStore::SetLineField(const char* sql, std::int64_t line, const TBound& value)
{
    if (!Ready())
        return false;
    TStatement s(Db->Handle, sql);
    // The visit picks the Bind for a number or the one for bytes, by what the variant holds.
    std::visit([&](const auto& v) { s.Bind(1, v); }, value);
    s.Bind(2, line);
    return (!s.Step() && s.Result() == SQLITE_DONE) || Failed(s.Result());
}

bool TSeasonStore::SetPile(std::int64_t line, const std::string& pile)
{
    return SetLineField("UPDATE lines SET pile = ? WHERE id = ?", line, std::string_view(pile));
}

bool TSeasonStore::SetSender(std::int64_t line, const std::string& sender)
{
    return SetLineField("UPDATE lines SET sender = ? WHERE id = ?", line, std::string_view(sender));
}

bool TSeasonStore::SetExchanged(std::int64_t line, bool exchanged)
{
    // Stored as 0 or 1; LineAt reads anything but 0 as true.
    return SetLineField("UPDATE lines SET exchanged = ? WHERE id = ?", line, std::int64_t{exchanged});
}

bool TSeasonStore::SetDuplicate(std::int64_t line, bool duplicate)
{
    return SetLineField("UPDATE lines SET duplicate = ? WHERE id = ?", line, std::int64_t{duplicate});
}

// Marks the lines with a number of their own, which Restore takes to bring back just this group.
std::optional<std::int64_t> TSeasonStore::Delete(std::span<const std::int64_t> lines)
{
    if (!Begin())
        return std::nullopt;
    // One above the highest mark in use: 3 when marks 1 and 2 exist, 1 when there are none. It is
    // thus never 0, the value of lines that are not deleted.
    TStatement next(Db->Handle, "SELECT COALESCE(MAX(deleted), 0) + 1 FROM lines");
    const std::int64_t deletion = next.Step() ? next.Int(0) : 0;
    // A line that is already deleted keeps its earlier number, so that it comes back with the
    // group it was deleted in.
    TStatement s(Db->Handle, "UPDATE lines SET deleted = ? WHERE id = ? AND deleted = 0");
    bool ok = deletion > 0;
    for (std::size_t i = 0; ok && i < lines.size(); ++i) {
        s.Bind(1, deletion).Bind(2, lines[i]);
        ok = !s.Step() && s.Result() == SQLITE_DONE;
        s.Reset();
    }
    if (!ok) {
        // The number is 0 only when it could not be read, and then `next` holds the cause.
        // Otherwise it is in `s`, whose code outlasts the reset.
        Failed(deletion > 0 ? s.Result() : next.Result());
        Rollback();
        return std::nullopt;
    }
    if (!Commit())
        return std::nullopt;
    return deletion;
}

std::optional<std::int64_t> TSeasonStore::DeleteSeasonLines(std::int64_t season)
{
    if (!Ready())
        return std::nullopt;
    // The ids are gathered before any is marked, so the query does not run over rows that change
    // under it. A season without lines still gets a deletion number, which restores nothing.
    std::vector<std::int64_t> ids;
    TStatement s(Db->Handle, "SELECT id FROM lines WHERE season = ? AND deleted = 0");
    s.Bind(1, season);
    while (s.Step())
        ids.push_back(s.Int(0));
    if (s.Result() != SQLITE_DONE)
        return Failed(s.Result()), std::nullopt;
    return Delete(ids);
}

// Works until the database is opened anew, since Open removes marked lines for good. A number that
// no line carries counts as success.
bool TSeasonStore::Restore(std::int64_t deletion)
{
    if (!Ready())
        return false;
    TStatement s(Db->Handle, "UPDATE lines SET deleted = 0 WHERE deleted = ?");
    s.Bind(1, deletion);
    return (!s.Step() && s.Result() == SQLITE_DONE) || Failed(s.Result());
}

std::vector<std::string> TSeasonStore::Piles()
{
    std::vector<std::string> piles;
    if (!Ready())
        return piles;
    TStatement s(Db->Handle, "SELECT name FROM piles ORDER BY id");
    while (s.Step())
        piles.push_back(s.Bytes(0));
    return piles;
}

bool TSeasonStore::RememberPile(const std::string& pile)
{
    if (!Ready())
        return false;
    // The name is UNIQUE, so a known one is passed over: it keeps its place in the order of Piles,
    // and the call succeeds.
    TStatement s(Db->Handle, "INSERT OR IGNORE INTO piles(name) VALUES(?)");
    s.Bind(1, pile);
    return (!s.Step() && s.Result() == SQLITE_DONE) || Failed(s.Result());
}

std::optional<std::string> TSeasonStore::Value(const std::string& key)
{
    if (!Ready())
        return std::nullopt;
    TStatement s(Db->Handle, "SELECT value FROM kept WHERE key = ?");
    s.Bind(1, key);
    // A key stored with an empty value gives an empty string, while a key that was not stored
    // gives none.
    if (s.Step())
        return s.Bytes(0);
    return std::nullopt;
}

bool TSeasonStore::SetValue(const std::string& key, const std::string& value)
{
    if (!Ready())
        return false;
    TStatement s(Db->Handle, "INSERT OR REPLACE INTO kept(key, value) VALUES(?, ?)");
    // The key is bound as a blob, as in Value. SQLite does not hold a blob equal to a text of the
    // same bytes, so both must bind it the same way.
    s.Bind(1, key).Bind(2, value);
    return (!s.Step() && s.Result() == SQLITE_DONE) || Failed(s.Result());
}

