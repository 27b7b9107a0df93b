#include "scan/cli/ScanCommand.h"

#include "scan/CardReader.h"
#include "app/CardReading.h"
#include "scan/cli/ImageDecoder.h"
#include "scan/cli/ImagePages.h"

#include "core/CheckRecord.h"
#include "store/HostPath.h"
#include "store/TextCodec.h"
#include "store/WinningNumberFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <fstream>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

struct TOptions {
    bool Help = false;  // --help: the usage on standard output, nothing read
    bool Json = false;
    std::optional<fs::path> Table;
    std::optional<fs::path> Crops;
    int Jobs = 0;
    std::int64_t MemoryBytes = 0;
    std::vector<fs::path> Images;
};

struct TImageResult {
    std::vector<TCardRead> Cards;
    std::vector<int> Pages;  // each card's page, from 1, in a file of several pages; empty for one page
    std::string Error;  // CP932: the file could not be read as an image, or only in part
    TImageDamage Damage = TImageDamage::None;
    // Set and waited for under ReadAll's lock; the other fields may be taken once it is true.
    bool Done = false;
};

constexpr const char* Usage =
    "使い方: tavinko-scan [--json] [--table ファイル] [--crops フォルダ] [--jobs 数] [--memory MB] 画像...\n"
    "  画像の中のはがきのくじ番号を読み取り、はがき 1 枚を 1 行で示します。\n"
    "  --json    1 行に 1 つの JSON で示す\n"
    "  --table   当せん番号のファイル（.dat）と照らし合わせた結果も示す\n"
    "  --crops   番号の部分の画像をこのフォルダに PNG で書く\n"
    "  --jobs    同時に読む画像の数（既定: CPU の数）\n"
    "  --memory  読み取りに使うメモリの上限（MB。既定: 実メモリの半分）\n"
    "  終了コード: 0 すべて読み取り済み、1 確認の要るはがきがある、2 エラー\n";

// A host name as UTF-8: Linux's bytes as they are, Windows' UTF-16 converted.
std::string HostText(const fs::path& path)
{
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.native();
#endif
}

// Valid UTF-8 kept, any other byte as U+FFFD: JSON holds text, not bytes.
std::string ValidUtf8(std::string_view bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= bytes.size();
        std::uint32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            valid = (c >> 6) == 0x2;
            code = code << 6 | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no text either.
        static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= Least[length] && !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::string JsonString(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : ValidUtf8(utf8)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A field of the tab-separated lines: a tab, a line end or another control
// character in a name would break the line or the columns, so they and the
// backslash are written as C escapes.
std::string TsvField(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string Utf8(const std::string& cp932)
{
    return Cp932ToUtf8Lossy(cp932);
}

std::optional<long long> WholeNumber(const fs::path& argument)
{
    const std::string text = HostText(argument);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<TOptions> ParseOptions(const std::vector<fs::path>& arguments, std::string& error)
{
    TOptions options;
    bool onlyImages = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const fs::path& argument = arguments[i];
        const std::string a = HostText(argument);
        auto value = [&]() -> std::optional<fs::path> {
            if (i + 1 >= arguments.size()) {
                error = "tavinko-scan: " + a + " の後に値がありません。\n";
                return std::nullopt;
            }
            return arguments[++i];
        };
        auto number = [&](long long least, long long most, const char* refusal) -> std::optional<long long> {
            const std::optional<fs::path> text = value();
            const std::optional<long long> n = text ? WholeNumber(*text) : std::nullopt;
            if (!n || *n < least || *n > most) {
                if (text)
                    error = refusal;
                return std::nullopt;
            }
            return n;
        };
        if (onlyImages || !a.starts_with('-') || a == "-") {
            options.Images.push_back(argument);
        } else if (a == "--") {
            onlyImages = true;
        } else if (a == "--json") {
            options.Json = true;
        } else if (a == "--table") {
            if (!(options.Table = value()))
                return std::nullopt;
        } else if (a == "--crops") {
            if (!(options.Crops = value()))
                return std::nullopt;
        } else if (a == "--jobs") {
            const std::optional<long long> jobs = number(1, 256, "tavinko-scan: --jobs には 1 から 256 の数を指定してください。\n");
            if (!jobs)
                return std::nullopt;
            options.Jobs = static_cast<int>(*jobs);
        } else if (a == "--memory") {
            const std::optional<long long> megabytes =
                number(1, 1LL << 30, "tavinko-scan: --memory にはメモリの上限を MB の数で指定してください。\n");
            if (!megabytes)
                return std::nullopt;
            options.MemoryBytes = *megabytes * 1024 * 1024;
        } else if (a == "--help" || a == "-h") {
            options.Help = true;
            return options;
        } else {
            error = "tavinko-scan: 知らないオプションです: " + a + "\n" + Usage;
            return std::nullopt;
        }
    }
    if (options.Images.empty()) {
        error = Usage;
        return std::nullopt;
    }
    return options;
}

// The result of checking a number against the table, as the record words it.
std::string ResultOf(const std::string& digits, TPrizeTable table)
{
    const TCardNumber number{digits};
    const TTableCheckResult result = CheckPrizeTable(number, table);
    const std::optional<TRecordedCheck> check = RecordedCheckOf(number, table, result, {});
    return check ? Utf8(ResultText(*check)) : std::string();
}

std::int64_t PhysicalMemoryBytes()
{
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? static_cast<std::int64_t>(status.ullTotalPhys) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? static_cast<std::int64_t>(pages) * page : 0;
#endif
}

// The memory all jobs may take at once, shared out by each image's declared
// size: an image waits until the ones before it leave room, and one that
// could never fit is refused with the right word instead of failing later
// as if it were broken.
class TMemoryBudget {
public:
    explicit TMemoryBudget(std::int64_t total) : Total(total) {}

    class TShare {
    public:
        TShare(TMemoryBudget* budget, std::int64_t bytes) : Budget(budget), Bytes(bytes) {}
        TShare(TShare&& other) noexcept : Budget(std::exchange(other.Budget, nullptr)), Bytes(other.Bytes) {}
        TShare& operator=(TShare&&) = delete;
        ~TShare()
        {
            if (Budget)
                Budget->Give(Bytes);
        }

    private:
        TMemoryBudget* Budget;
        std::int64_t Bytes;
    };

    // None: more than the whole budget.
    std::optional<TShare> Take(std::int64_t bytes)
    {
        if (bytes > Total)
            return std::nullopt;
        std::unique_lock guard(Lock);
        Freed.wait(guard, [&] { return Used + bytes <= Total; });
        Used += bytes;
        return TShare(this, bytes);
    }

private:
    void Give(std::int64_t bytes)
    {
        std::lock_guard guard(Lock);
        Used -= bytes;
        Freed.notify_all();
    }

    const std::int64_t Total;
    std::int64_t Used = 0;
    std::mutex Lock;
    std::condition_variable Freed;
};

// The crops folder and the crops written into it. When the run is stopped by
// a signal they are removed, and the folder too when this run made it.
class TCropFolder {
public:
    explicit TCropFolder(fs::path folder) : Folder(std::move(folder)) {}

    // An error text (CP932) when the folder cannot be made or written to.
    std::string Open()
    {
        std::error_code ec;
        Made = !fs::exists(Folder, ec) && fs::create_directories(Folder, ec);
        if (ec || !fs::is_directory(Folder, ec))
            return Utf8ToCp932Lossy("切り抜きのフォルダを作れません（" + ec.message() + "）。");
        // Written to once before any image is read, so that an unwritable
        // folder stops the run before the work.
        const fs::path probe = Folder / ".tavinko-scan-probe";
        std::string why;
        if (!WriteFile(probe, "probe", why))
            return Utf8ToCp932Lossy("切り抜きのフォルダに書き込めません（" + why + "）。");
        fs::remove(probe, ec);
        return {};
    }

    // The crop's path as written; none, with `why` (UTF-8), when it was not.
    std::optional<fs::path> Write(std::size_t image, std::size_t card, const TGreyImage& crop, std::string& why)
    {
        // Named by numbers alone: an image's own name may be long or hold
        // any character, and the crop must never be lost to it.
        const fs::path path = Folder / (std::to_string(image) + "-" + std::to_string(card) + ".png");
        const std::optional<std::string> png = EncodePng(crop);
        if (!png) {
            why = "切り抜きの画像を作れません";
            return std::nullopt;
        }
        std::lock_guard guard(Lock);
        if (Stopped)
            return std::nullopt;
        if (!WriteFile(path, *png, why))
            return std::nullopt;
        Written.push_back(path);
        return path;
    }

    void RemoveAfterSignal()
    {
        std::lock_guard guard(Lock);
        Stopped = true;
        std::error_code ec;
        for (const fs::path& path : Written)
            fs::remove(path, ec);
        if (Made)
            fs::remove(Folder, ec);  // only when nothing else is in it
    }

private:
    static bool WriteFile(const fs::path& path, std::string_view bytes, std::string& why)
    {
        errno = 0;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file) {
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            file.close();
        }
        if (file)
            return true;
        why = std::generic_category().message(errno ? errno : EIO);
        std::error_code ec;
        fs::remove(path, ec);  // never a crop cut short
        return false;
    }

    const fs::path Folder;
    bool Made = false;
    bool Stopped = false;
    std::vector<fs::path> Written;
    std::mutex Lock;
};

#ifndef _WIN32
// SIGINT and SIGTERM taken by a thread of their own, where the crops can be
// removed safely; then the signal ends the program as it would have.
void RemoveCropsOnSignals(TCropFolder* crops)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // every thread started later inherits it
    std::thread([signals, crops] {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0)
            return;
        if (crops)
            crops->RemoveAfterSignal();
        std::signal(signal, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        std::raise(signal);
    }).detach();
}
#endif

struct TLinePrinter {
    const TOptions& Options;
    const std::optional<TPrizeTable>& Table;
    TCropFolder* Crops;
    std::FILE* Out;
    std::FILE* Err;
    bool CropFailed = false;

    void Error(const fs::path& image, const std::string& cp932) const
    {
        const std::string name = HostText(image);
        if (Options.Json)
            std::fprintf(Out, "{\"image\":%s,\"error\":%s}\n", JsonString(name).c_str(), JsonString(Utf8(cp932)).c_str());
        std::fprintf(Err, "tavinko-scan: %s: %s\n", TsvField(name).c_str(), Utf8(cp932).c_str());
    }

    void Card(const fs::path& image, std::size_t imageNumber, std::size_t index, const TCardRead& card,
              TImageDamage damage, int page)
    {
        const std::string name = HostText(image);
        double cx = 0, cy = 0;
        for (const TPoint& p : card.Corners)
            cx += p.X / 4, cy += p.Y / 4;
        const std::string status = Utf8(CardStatusText(card.Status, false));
        std::string reason = Utf8(CheckReasonText(card.Reason));
        if (damage != TImageDamage::None) {
            // Kept, and said to come from a damaged image.
            const std::string note = Utf8(ImageDamageText(damage));
            reason = reason.empty() ? note : reason + "・" + note;
        }
        const std::string result = Table && !card.Number.empty() ? ResultOf(card.Number, *Table) : std::string();
        std::string crop;
        if (Crops) {
            std::string why;
            if (const std::optional<fs::path> path = Crops->Write(imageNumber, index + 1, card.Crop, why)) {
                crop = HostText(fs::path(*path).make_preferred());
            } else {
                CropFailed = true;
                std::fprintf(Err, "tavinko-scan: %s: はがき %zu の切り抜きを書けません（%s）。\n", TsvField(name).c_str(),
                             index + 1, why.c_str());
            }
        }
        if (Options.Json) {
            std::string corners;
            for (const TPoint& p : card.Corners)
                corners += (corners.empty() ? "[" : ",[") + std::to_string(static_cast<int>(p.X)) + "," +
                           std::to_string(static_cast<int>(p.Y)) + "]";
            std::fprintf(Out,
                         "{\"image\":%s,\"card\":%zu,\"corners\":[%s],\"number\":%s,\"status\":\"%s\","
                         "\"status_text\":%s,\"reason\":%s,\"reason_key\":%s%s%s%s%s%s}\n",
                         JsonString(name).c_str(), index + 1, corners.c_str(),
                         card.Number.empty() ? "null" : JsonString(card.Number).c_str(),
                         std::string(CardStatusKey(card.Status)).c_str(), JsonString(status).c_str(),
                         JsonString(reason).c_str(),
                         card.Reason == TCheckReason::None ? "null" : JsonString(CheckReasonKey(card.Reason)).c_str(),
                         damage != TImageDamage::None
                             ? (",\"damaged\":true,\"damage\":" + JsonString(ImageDamageKey(damage))).c_str()
                             : "",
                         Table ? (",\"result\":" + JsonString(result)).c_str() : "",
                         Crops ? (",\"crop\":" + JsonString(crop)).c_str() : "",
                         page > 0 ? (",\"page\":" + std::to_string(page)).c_str() : "",
                         // The 組 only where it was read surely.
                         card.Group.empty() ? "" : (",\"group\":" + JsonString(card.Group)).c_str());
        } else {
            std::fprintf(Out, "%s\t%zu\t%d,%d\t%s\t%s\t%s%s%s\n", TsvField(name).c_str(), index + 1,
                         static_cast<int>(cx), static_cast<int>(cy),
                         card.Number.empty() ? "-" : TsvField(card.Number).c_str(), TsvField(status).c_str(),
                         TsvField(reason).c_str(), Table ? "\t" : "", TsvField(result).c_str());
        }
    }
};

bool IsOutOfMemory(const std::exception& error)
{
    // OpenCV says so in its own exception.
    const std::string_view what = error.what();
    return what.find("Insufficient memory") != std::string_view::npos ||
           what.find("Failed to allocate") != std::string_view::npos;
}

// One image decoded and read within its share of the memory budget.
TImageResult ReadImage(const fs::path& path, TCardReader& reader, TMemoryBudget& budget)
{
    TImageResult result;
    try {
        const TImageBytes file = ReadImageFile(path);
        if (!file.Bytes) {
            result.Error = file.Error;
            return result;
        }
        // An image whose header gives no size is refused by the decoder.
        const std::optional<TMemoryBudget::TShare> share = budget.Take(DeclaredImageBytes(*file.Bytes).value_or(0));
        if (!share) {
            result.Error = OutOfMemoryText();
            return result;
        }
        // A TIFF stack or a PDF: each page read in turn, its cards after
        // those of the pages before it.
        const int pages = ImagePageCount(*file.Bytes);
        if (pages == 0 || pages > MaxImagePages) {
            result.Error = Utf8ToCp932Lossy(pages == 0 ? "PDF を開けません（壊れているか、パスワードで保護されています）。"
                                                       : "ページが多すぎます（200 ページまで読めます）。");
            return result;
        }
        for (int page = 0; page < pages; ++page) {
            // By page even for one: a PDF of a single page is no image to the decoder.
            TDecodedImage decoded = DecodeImagePage(*file.Bytes, page);
            if (result.Error.empty())
                result.Error = std::move(decoded.Error);
            if (decoded.Damage != TImageDamage::None)
                result.Damage = decoded.Damage;
            if (!decoded.Image)
                continue;
            for (TCardRead& card : reader.Read(*decoded.Image)) {
                result.Cards.push_back(std::move(card));
                if (pages > 1)
                    result.Pages.push_back(page + 1);
            }
        }
    } catch (const std::bad_alloc&) {
        result = {};
        result.Error = OutOfMemoryText();
    } catch (const std::exception& error) {
        // A fault in one image (the image library refusing it) is that
        // image's error: the others are still read.
        result = {};
        result.Error = IsOutOfMemory(error)
                           ? OutOfMemoryText()
                           : Utf8ToCp932Lossy("画像を読み取れませんでした（画像が大きすぎるか、形が読み取りに向いていません）。");
    }
    return result;
}

// The images read by `jobs` workers, each with its own reader; `show` gets
// each image's result in the order given, as soon as it and those before it
// are done.
template <typename TShow>
bool ReadAll(const std::vector<fs::path>& images, int jobs, TMemoryBudget& budget, std::string& error, TShow show)
{
    std::vector<TImageResult> results(images.size());
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<std::size_t> nextImage{0};
    std::atomic<int> startFailures{0};
    std::string engineError;
    auto work = [&] {
        std::string why;
        std::unique_ptr<TCardReader> reader = TCardReader::Create(&why);
        for (std::size_t i = nextImage++; i < results.size(); i = nextImage++) {
            TImageResult result;
            if (reader)
                result = ReadImage(images[i], *reader, budget);
            else
                result.Error = why;
            std::lock_guard guard(lock);
            result.Done = true;
            results[i] = std::move(result);
            changed.notify_all();
        }
        if (!reader) {
            std::lock_guard guard(lock);
            engineError = why;
            ++startFailures;
        }
    };
    const int workers = std::clamp(jobs, 1, static_cast<int>(results.size()));
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(work);
    for (std::size_t i = 0; i < results.size(); ++i) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return results[i].Done; });
        TImageResult result = std::move(results[i]);
        guard.unlock();
        show(i, result);
    }
    for (std::thread& t : threads)
        t.join();
    if (startFailures > 0)
        error = engineError;
    return startFailures == 0;
}

std::optional<TPrizeTable> LoadTable(const fs::path& file, std::FILE* err)
{
    const std::string name = TsvField(HostText(file));
    std::error_code ec;
    const std::optional<std::string> path = ToCp932Path(file);
    if (!fs::is_regular_file(file, ec) || !path) {
        std::fprintf(err, "tavinko-scan: %s: %s\n", name.c_str(),
                     "当せん番号のファイルがありません（または名前を CP932 で表せません）。");
        return std::nullopt;
    }
    TLoadedTable loaded = LoadPrizeTable(*path);
    if (loaded.Error) {
        std::fprintf(err, "tavinko-scan: %s: %s\n", name.c_str(), Utf8(*loaded.Error).c_str());
        return std::nullopt;
    }
    // A table without a single number would call every card a miss.
    const bool anyNumber = std::any_of(loaded.Table.Rows.begin(), loaded.Table.Rows.end(), [](const TPrizeRow& row) {
        return std::any_of(row.Numbers.begin(), row.Numbers.end(),
                           [](const std::string& number) { return !number.empty(); });
    });
    if (!anyNumber) {
        std::fprintf(err, "tavinko-scan: %s: %s\n", name.c_str(), "当せん番号が１つも入っていません。");
        return std::nullopt;
    }
    return std::move(loaded.Table);
}

} // namespace

int RunScanCommand(const std::vector<fs::path>& arguments, std::FILE* out, std::FILE* err, bool ownSignals)
{
    std::string usageError;
    const std::optional<TOptions> options = ParseOptions(arguments, usageError);
    if (!options) {
        std::fputs(usageError.c_str(), err);
        return 2;
    }
    if (options->Help)
        return std::fputs(Usage, out) < 0 || std::fflush(out) != 0 ? 2 : 0;
    std::optional<TPrizeTable> table;
    if (options->Table && !(table = LoadTable(*options->Table, err)))
        return 2;
    std::optional<TCropFolder> crops;
    if (options->Crops) {
        crops.emplace(*options->Crops);
        if (const std::string error = crops->Open(); !error.empty()) {
            std::fprintf(err, "tavinko-scan: %s: %s\n", TsvField(HostText(*options->Crops)).c_str(), Utf8(error).c_str());
            return 2;
        }
    }
#ifndef _WIN32
    if (ownSignals)
        RemoveCropsOnSignals(crops ? &*crops : nullptr);
#else
    (void)ownSignals;
#endif
    const int jobs = options->Jobs > 0 ? options->Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::int64_t physical = PhysicalMemoryBytes();
    TMemoryBudget budget(options->MemoryBytes > 0 ? options->MemoryBytes
                         : physical > 0           ? physical / 2
                                                  : std::int64_t{4} << 30);
    TLinePrinter printer{*options, table, crops ? &*crops : nullptr, out, err};
    bool anyError = false, anyLook = false;
    std::string engineError;
    const bool started = ReadAll(options->Images, jobs, budget, engineError, [&](std::size_t i, const TImageResult& result) {
        const fs::path& image = options->Images[i];
        if (!result.Error.empty()) {
            printer.Error(image, result.Error);
            anyError = true;
        } else if (result.Cards.empty()) {
            printer.Error(image, Utf8ToCp932Lossy("はがきが見つかりませんでした。"));
            anyLook = true;
        }
        for (std::size_t c = 0; c < result.Cards.size(); ++c) {
            printer.Card(image, i + 1, c, result.Cards[c], result.Damage, c < result.Pages.size() ? result.Pages[c] : 0);
            anyLook = anyLook || result.Cards[c].Status != TReadStatus::Read;
        }
        std::fflush(out);
    });
    if (!started)
        anyError = true;
    // Output that did not arrive (a full disk, a closed pipe) is a failure,
    // never a clean exit.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fputs("tavinko-scan: 結果を書き出せません（出力先がいっぱいか、閉じられています）。\n", err);
        return 2;
    }
    return anyError || printer.CropFailed ? 2 : anyLook ? 1 : 0;
}
