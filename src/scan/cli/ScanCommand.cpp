#include "scan/cli/ScanCommand.h"

#include "scan/CardReader.h"
#include "scan/cli/ImageDecoder.h"

#include "core/CheckRecord.h"
#include "store/HostPath.h"
#include "store/TextCodec.h"
#include "store/WinningNumberFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TOptions {
    bool Json = false;
    std::optional<QString> Table;
    std::optional<QString> Crops;
    int Jobs = 0;
    QStringList Images;
};

struct TImageResult {
    std::vector<TCardRead> Cards;
    std::string Error;  // CP932: the file could not be read as an image
    bool Done = false;
};

constexpr const char* Usage =
    "使い方: tavinko-scan [--json] [--table ファイル] [--crops フォルダ] [--jobs 数] 画像...\n"
    "  画像の中のはがきのくじ番号を読み取り、はがき 1 枚を 1 行で示します。\n"
    "  --json    1 行に 1 つの JSON で示す\n"
    "  --table   当せん番号のファイル（.dat）と照らし合わせた結果も示す\n"
    "  --crops   番号の部分の画像をこのフォルダに PNG で書く\n"
    "  --jobs    同時に読む画像の数（既定: CPU の数）\n"
    "  終了コード: 0 すべて読み取り済み、1 確認の要るはがきがある、2 エラー\n";

std::optional<TOptions> ParseOptions(const QStringList& arguments, std::string& error)
{
    TOptions options;
    bool onlyImages = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size()) {
                error = "tavinko-scan: " + a.toStdString() + " の後に値がありません。\n";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (onlyImages || !a.startsWith(u'-') || a == u"-") {
            options.Images << a;
        } else if (a == u"--") {
            onlyImages = true;
        } else if (a == u"--json") {
            options.Json = true;
        } else if (a == u"--table") {
            if (!(options.Table = value()))
                return std::nullopt;
        } else if (a == u"--crops") {
            if (!(options.Crops = value()))
                return std::nullopt;
        } else if (a == u"--jobs") {
            const std::optional<QString> jobs = value();
            bool ok = false;
            options.Jobs = jobs ? jobs->toInt(&ok) : 0;
            if (!ok || options.Jobs < 1 || options.Jobs > 256) {
                error = "tavinko-scan: --jobs には 1 から 256 の数を指定してください。\n";
                return std::nullopt;
            }
        } else if (a == u"--help" || a == u"-h") {
            error = Usage;
            return std::nullopt;
        } else {
            error = "tavinko-scan: 知らないオプションです: " + a.toStdString() + "\n" + Usage;
            return std::nullopt;
        }
    }
    if (options.Images.isEmpty()) {
        error = Usage;
        return std::nullopt;
    }
    return options;
}

std::string JsonString(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Utf8(const std::string& cp932)
{
    return Cp932ToUtf8Lossy(cp932);
}

// The result of checking a number against the table, as the record words it.
std::string ResultOf(const std::string& digits, TPrizeTable table)
{
    const TCardNumber number{digits};
    const TTableCheckResult result = CheckPrizeTable(number, table);
    const std::optional<TRecordedCheck> check = RecordedCheckOf(number, table, result, {});
    return check ? Utf8(ResultText(*check)) : std::string();
}

QString CropName(const QString& image, std::size_t card)
{
    return QStringLiteral("%1-%2.png").arg(QFileInfo(image).completeBaseName()).arg(card + 1);
}

bool WriteCrop(const TGreyImage& crop, const QString& path)
{
    if (crop.Width <= 0 || crop.Height <= 0)
        return false;
    const QImage image(crop.Pixels.data(), crop.Width, crop.Height, crop.Width, QImage::Format_Grayscale8);
    return image.save(path, "PNG");
}

struct TLinePrinter {
    const TOptions& Options;
    const std::optional<TPrizeTable>& Table;
    std::FILE* Out;
    std::FILE* Err;
    std::size_t ImageNumber = 0;

    void Error(const QString& image, const std::string& cp932) const
    {
        const std::string name = image.toStdString();
        if (Options.Json)
            std::fprintf(Out, "{\"image\":%s,\"error\":%s}\n", JsonString(name).c_str(),
                         JsonString(Utf8(cp932)).c_str());
        std::fprintf(Err, "tavinko-scan: %s: %s\n", name.c_str(), Utf8(cp932).c_str());
    }

    void Card(const QString& image, std::size_t index, const TCardRead& card) const
    {
        const std::string name = image.toStdString();
        double cx = 0, cy = 0;
        for (const TPoint& p : card.Corners)
            cx += p.X / 4, cy += p.Y / 4;
        const std::string status = Utf8(ReadStatusText(card.Status));
        const std::string reason = Utf8(CheckReasonText(card.Reason));
        const std::string result = Table && !card.Number.empty() ? ResultOf(card.Number, *Table) : std::string();
        std::string crop;
        if (Options.Crops) {
            const QString path = QDir(*Options.Crops).filePath(
                QStringLiteral("%1-%2").arg(ImageNumber).arg(CropName(image, index)));
            if (WriteCrop(card.Crop, path))
                crop = QDir::toNativeSeparators(path).toStdString();
        }
        if (Options.Json) {
            std::string corners;
            for (const TPoint& p : card.Corners)
                corners += (corners.empty() ? "[" : ",[") + std::to_string(static_cast<int>(p.X)) + "," +
                           std::to_string(static_cast<int>(p.Y)) + "]";
            std::fprintf(Out,
                         "{\"image\":%s,\"card\":%zu,\"corners\":[%s],\"number\":%s,\"status\":\"%s\","
                         "\"status_text\":%s,\"reason\":%s%s%s}\n",
                         JsonString(name).c_str(), index + 1, corners.c_str(),
                         card.Number.empty() ? "null" : JsonString(card.Number).c_str(), ReadStatusKey(card.Status),
                         JsonString(status).c_str(), JsonString(reason).c_str(),
                         Table ? (",\"result\":" + JsonString(result)).c_str() : "",
                         Options.Crops ? (",\"crop\":" + JsonString(crop)).c_str() : "");
        } else {
            std::fprintf(Out, "%s\t%zu\t%d,%d\t%s\t%s\t%s%s%s\n", name.c_str(), index + 1, static_cast<int>(cx),
                         static_cast<int>(cy), card.Number.empty() ? "-" : card.Number.c_str(), status.c_str(),
                         reason.c_str(), Table ? "\t" : "", result.c_str());
        }
    }
};

// The images read by `jobs` workers, each with its own reader; `show` gets
// each image's result in the order given, as soon as it and those before it
// are done.
template <typename TShow>
bool ReadAll(const QStringList& images, int jobs, std::string& error, TShow show)
{
    std::vector<TImageResult> results(static_cast<std::size_t>(images.size()));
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
            if (!reader) {
                result.Error = why;
            } else {
                // A fault in one image (the image library refusing it, memory
                // running out) is that image's error: the others are still read.
                try {
                    TDecodedImage decoded = DecodeImageFile(images[static_cast<qsizetype>(i)]);
                    if (decoded.Image)
                        result.Cards = reader->Read(*decoded.Image);
                    else
                        result.Error = decoded.Error;
                } catch (const std::exception&) {
                    result.Cards.clear();
                    result.Error = Utf8ToCp932Lossy("画像を読み取れませんでした（画像が大きすぎるか、形が読み取りに向いていません）。");
                }
            }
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

} // namespace

int RunScanCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    std::string usageError;
    const std::optional<TOptions> options = ParseOptions(arguments, usageError);
    if (!options) {
        std::fputs(usageError.c_str(), err);
        return 2;
    }
    std::optional<TPrizeTable> table;
    if (options->Table) {
        const std::optional<std::string> path = ToCp932Path(std::filesystem::path(options->Table->toStdString()));
        if (!QFileInfo(*options->Table).isFile() || !path) {
            std::fprintf(err, "tavinko-scan: %s: %s\n", options->Table->toStdString().c_str(),
                         "当せん番号のファイルがありません（または名前を CP932 で表せません）。");
            return 2;
        }
        TLoadedTable loaded = LoadPrizeTable(*path);
        if (loaded.Error) {
            std::fprintf(err, "tavinko-scan: %s: %s\n", options->Table->toStdString().c_str(),
                         Utf8(*loaded.Error).c_str());
            return 2;
        }
        // A table without a single number would call every card a miss.
        const bool anyNumber = std::any_of(loaded.Table.Rows.begin(), loaded.Table.Rows.end(), [](const TPrizeRow& row) {
            return std::any_of(row.Numbers.begin(), row.Numbers.end(),
                               [](const std::string& number) { return !number.empty(); });
        });
        if (!anyNumber) {
            std::fprintf(err, "tavinko-scan: %s: %s\n", options->Table->toStdString().c_str(),
                         "当せん番号が１つも入っていません。");
            return 2;
        }
        table = std::move(loaded.Table);
    }
    if (options->Crops && !QDir().mkpath(*options->Crops)) {
        std::fprintf(err, "tavinko-scan: %s: %s\n", options->Crops->toStdString().c_str(),
                     "切り抜きのフォルダを作れません。");
        return 2;
    }
    const int jobs = options->Jobs > 0 ? options->Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    TLinePrinter printer{*options, table, out, err};
    bool anyError = false, anyLook = false;
    std::string engineError;
    const bool started = ReadAll(options->Images, jobs, engineError, [&](std::size_t i, const TImageResult& result) {
        const QString& image = options->Images[static_cast<qsizetype>(i)];
        printer.ImageNumber = i + 1;
        if (!result.Error.empty()) {
            printer.Error(image, result.Error);
            anyError = true;
        } else if (result.Cards.empty()) {
            printer.Error(image, Utf8ToCp932Lossy("はがきが見つかりませんでした。"));
            anyLook = true;
        }
        for (std::size_t c = 0; c < result.Cards.size(); ++c) {
            printer.Card(image, c, result.Cards[c]);
            anyLook = anyLook || result.Cards[c].Status != TReadStatus::Read;
        }
        std::fflush(out);
    });
    if (!started)
        anyError = true;
    return anyError ? 2 : anyLook ? 1 : 0;
}
