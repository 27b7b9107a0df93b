#pragma once
// The season's record on disk: one SQLite database in the data folder,
// written through one connection in WAL mode, opened on first use so that
// start-up never pays for it. Every line is committed as it is added, so a
// killed program loses nothing; a paste goes in one transaction, so a crash
// keeps all of it or none. Texts are CP932 bytes, stored as they are.

#include "core/CheckRecord.h"
#include "core/PrizeTable.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The schema this program writes. A database of a higher version is a later
// program's: it is moved aside, never changed.
inline constexpr int SeasonSchemaVersion = 3;
// The file in the data folder.
inline constexpr std::string_view SeasonFileName = "tavinko-record.db";
// How long another instance holding the database is waited for.
inline constexpr std::chrono::milliseconds SeasonBusyWait{2000};

enum class TSeasonFault {
    None,
    Busy,         // another instance holds the database past the wait
    DiskFull,     // no room for the line
    ReadOnly,     // the folder or the file may not be written
    Failed,       // any other refusal of the system
    Missing,      // the database library is not beside the program (Windows)
};

// What opening found: a database that could not be used (corrupt, or of a
// later program) is moved aside, keeping its name inside the new one, and a
// new one is made.
enum class TSeasonSetAside { None, Corrupt, Newer };
struct TSeasonOpening {
    TSeasonFault Fault = TSeasonFault::None;
    TSeasonSetAside SetAside = TSeasonSetAside::None;
    std::filesystem::path MovedTo;  // the set-aside file, when one was moved
};

// One judgement of a line: the result and the numbers it was judged against
// (a table stored once per season, named by its id).
struct TLineJudgement {
    TCheckOutcome Outcome = TCheckOutcome::Miss;
    std::vector<std::string> Prizes;
    std::vector<std::string> Notes;
    std::int64_t Table = 0;
    std::string KumiNote;  // what the 組 conditions said; empty: nothing
    friend bool operator==(const TLineJudgement&, const TLineJudgement&) = default;
};

struct TSeasonLine {
    std::int64_t Id = 0;     // given by the store
    std::string Number;      // the card's digits
    std::string Group;       // its 組, empty when not given
    TRecordTime Time;
    TLineJudgement Now;      // against the season's numbers as they are
    TLineJudgement First;    // the first judgement, kept when the numbers change
    TLineSource Source = TLineSource::Typed;
    std::string Image;       // a read card's image (UTF-8 host path)
    std::string Place;       // and where on it the card lay
    std::string Pile;        // 家, 仕事場, ...: empty for none
    std::string Sender;      // a note of who sent it
    bool Exchanged = false;  // 引換済み
    bool Duplicate = false;  // 二重: the number was in the season already
    friend bool operator==(const TSeasonLine&, const TSeasonLine&) = default;
};

struct TSeasonInfo {
    std::int64_t Id = 0;
    std::string Name;    // the set's file name, or 無題
    std::string File;    // the set's CP932 path; empty for an untitled set
    std::int64_t Table = 0;  // the numbers the season checks against now
    TRecordTime Created;
    std::size_t Lines = 0;
    std::int64_t LastLine = 0;  // the id of its newest line kept; 0 for none
    friend bool operator==(const TSeasonInfo&, const TSeasonInfo&) = default;
};

// Asked every SeasonStepLines lines of a long write with the count so far;
// false stops it.
using TSeasonGoOn = std::function<bool(std::size_t done)>;
inline constexpr std::size_t SeasonStepLines = 1024;

class TSeasonStore {
public:
    // Nothing is opened until the first call that needs the database.
    explicit TSeasonStore(std::filesystem::path hostFile,
                          std::chrono::milliseconds busyWait = SeasonBusyWait);
    ~TSeasonStore();
    TSeasonStore(const TSeasonStore&) = delete;
    TSeasonStore& operator=(const TSeasonStore&) = delete;

    const std::filesystem::path& File() const { return HostFile; }
    bool IsOpen() const;
    // Opens the database if it is not open yet; what the first opening found.
    // A fault leaves it closed, and the next call tries again.
    const TSeasonOpening& Open();
    void Close();
    // The fault of the last call that failed, None after one that succeeded.
    TSeasonFault LastFault() const { return Fault; }

    std::vector<TSeasonInfo> Seasons();
    // A new season; its id, or none on a fault.
    std::optional<std::int64_t> AddSeason(const std::string& name, const std::string& file,
                                          const TRecordTime& created);
    bool SetSeasonTable(std::int64_t season, std::int64_t table);
    // The season now belongs to another set: an untitled set saved as a file.
    bool SetSeasonFile(std::int64_t season, const std::string& name, const std::string& file);
    // The id of the season's stored table with these numbers, stored now when
    // it is new.
    std::optional<std::int64_t> TableId(std::int64_t season, const TPrizeTable& table);
    std::optional<TPrizeTable> Table(std::int64_t table);

    // The season's lines in the order they were added, deleted ones left out.
    std::vector<TSeasonLine> Lines(std::int64_t season);
    // Adds the line, committed at once (inside a transaction: with it); its
    // id is set. False on a fault.
    bool AddLine(std::int64_t season, TSeasonLine& line);
    // The lines in one transaction: all of them or, after a fault or a crash,
    // none. `goOn` saying no keeps those added so far. How many were added.
    std::size_t AddLines(std::int64_t season, std::span<TSeasonLine> lines, const TSeasonGoOn& goOn = {});
    // A new judgement of the lines (their Now), in one transaction.
    bool Rejudge(std::span<const TSeasonLine> lines);
    bool SetPile(std::int64_t line, const std::string& pile);
    bool SetSender(std::int64_t line, const std::string& sender);
    bool SetExchanged(std::int64_t line, bool exchanged);
    bool SetDuplicate(std::int64_t line, bool duplicate);

    // Deleting keeps the lines until the database is next opened, so that an
    // undo can bring them back: the deletion's number, or none on a fault.
    std::optional<std::int64_t> Delete(std::span<const std::int64_t> lines);
    std::optional<std::int64_t> DeleteSeasonLines(std::int64_t season);
    bool Restore(std::int64_t deletion);

    // The pile names chosen so far, in the order first chosen.
    std::vector<std::string> Piles();
    bool RememberPile(const std::string& pile);
    // A small value kept with the record (the season in use, the pile last chosen).
    std::optional<std::string> Value(const std::string& key);
    bool SetValue(const std::string& key, const std::string& value);

    // A transaction around several calls; nested ones join the outer one.
    bool Begin();
    bool Commit();
    void Rollback();

private:
    struct TDatabase;
    bool Ready();
    bool Failed(int code);
    bool Run(const char* sql);
    using TBound = std::variant<std::int64_t, std::string_view>;
    bool SetLineField(const char* sql, std::int64_t line, const TBound& value);

    std::filesystem::path HostFile;
    std::chrono::milliseconds BusyWait;
    std::unique_ptr<TDatabase> Db;
    TSeasonOpening Opening;
    bool Opened = false;
    TSeasonFault Fault = TSeasonFault::None;
    int Depth = 0;
};

// One sentence (CP932) for the record window: why lines are not being kept.
std::string SeasonFaultText(TSeasonFault fault);
// What opening found, for a notice: the file set aside and why; empty when
// nothing was.
std::string SeasonOpeningText(const TSeasonOpening& opening);

// The numbers a line was judged against, as stored: the table's rows as text
// that reads back to the same table.
std::string EncodeTable(const TPrizeTable& table);
std::optional<TPrizeTable> DecodeTable(std::string_view text);
