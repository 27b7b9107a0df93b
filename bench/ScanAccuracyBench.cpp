// The card reader on synthetic cards: per kind of image, how many numbers
// were read exactly and accepted, how many wrong ones were accepted (the one
// error that costs a prize), how many were passed to the user, how many were
// not found, and the CPU time a card. Then a sheet-feed batch of 500 cards
// through tavinko-scan, timed on the machine's cores.
//   tavinko_scan_bench [--cards N] [--tuning-faces | --held-out] [--batch N] [--jobs N] [--only TEXT]
//                      [--seed N] [--dump FOLDER]
// Each kind is measured twice, on the faces the reader was tuned on and on
// faces it never saw; the held-out figures are the ones to trust.
#include "scan/OneThread.h"
#include "BenchGoals.h"
#include "CardGenerator.h"
#include "scan/CardReader.h"
#include "scan/cli/ImageDecoder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Where the crops of cards without a number found go (--dump), for a look.
QString DumpFolder;
// Added to every image's seed (--seed): other cards and layouts than the
// ones the reader was tuned on.
std::uint32_t SeedOffset = 0;

// The kinds of image users give, each measured and judged on its own.
enum class TKind { Scan, WhiteLid, Sheet, Photo, TablePhoto, OtherNumber, NotPostcard };

// One row of the result table. Kind decides which of the three settings counts: Sheet for sheets,
// Desk for the two photo kinds, Scan for the other four; Measure leaves the rest unread. Name is
// more than a label, since it also seeds the variant's cards.
struct TVariant {
    std::string Name;
    TKind Kind = TKind::Scan;
    TScanVariant Scan;
    TSheetVariant Sheet;
    TPhotoVariant Desk;
    // Set from the dpi by the scan helper alone, so it stays false for sheets and photos. It can
    // be true for the papers that must never be read as well, hence main tests Kind beside it.
    bool AtLeast100Dpi = false;
    int Cards() const
    {
        // A row holds 3 cards, the grid and the spaced sheet 4. Measure divides the card budget by
        // this count and draws this many cards for a sheet, so a new layout needs its number here.
        return Kind == TKind::Sheet ? (Sheet.Layout == TSheetLayout::Row ? 3 : 4)
               : Kind == TKind::Photo || Kind == TKind::TablePhoto ? Desk.Cards
                                                                   : 1;
    }
};

// Score puts a card into exactly one of Exact, WrongAccepted, ToUser and NotFound, so these four
// add up to Cards. ToUserRight is a part of ToUser, and the 組 counts run apart from what became of
// the number.
struct TTally {
    int Cards = 0, Exact = 0, WrongAccepted = 0, ToUser = 0, ToUserRight = 0, NotFound = 0;
    int GroupRight = 0, GroupWrong = 0;  // of the cards found, the 組 given right and given wrong
    double CpuSeconds = 0;
    // Indexed straight by the reason's value, so a reason above 8 would need a longer array.
    std::array<int, 9> Reasons{};  // of the cards passed to the user, by TCheckReason
    // Sums twice over: the images of a variant in Measure, where the caller must hold the lock,
    // and then the variants of a kind in main. A new counter has to be added here too, or it stays
    // zero in the sums.
    void Add(const TTally& t)
    {
        for (std::size_t r = 0; r < Reasons.size(); ++r)
            Reasons[r] += t.Reasons[r];
        Cards += t.Cards, Exact += t.Exact, WrongAccepted += t.WrongAccepted, ToUser += t.ToUser;
        ToUserRight += t.ToUserRight, NotFound += t.NotFound, CpuSeconds += t.CpuSeconds;
        GroupRight += t.GroupRight, GroupWrong += t.GroupWrong;
    }
};

// The clock counts the CPU time of the calling thread alone, so the other workers don't add to it
// and waiting costs nothing. It is the difference of two calls on the same thread that has a
// meaning.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}


// The order here is the order of the table, as tallies are matched to variants by index. Names
// should differ: two variants of one name would draw their cards from the same seeds.
std::vector<TVariant> Variants()
{
    std::vector<TVariant> v;
    auto scan = [&](std::string name, TScanVariant s, TKind kind = TKind::Scan) {
        TVariant variant;
        variant.Name = std::move(name);
        variant.Kind = kind;
        variant.Scan = s;
        variant.AtLeast100Dpi = s.Dpi >= 100;
        v.push_back(variant);
    };
    // The braces fill TScanVariant by position, as the names show: dpi, angle in degrees, JPEG
    // quality, noise, blur, uneven light, lid. A 0 for the quality goes with the rows that name no
    // JPEG. Some rows turn the card without saying so, such as "150 dpi JPEG 60" at 3°.
    scan("300 dpi", {300, 0});
    scan("300 dpi +5°", {300, 5});
    scan("300 dpi 90°", {300, 90});
    scan("300 dpi 180°", {300, 180});
    scan("300 dpi JPEG 60", {300, 0, 60});
    scan("150 dpi", {150, 0});
    scan("150 dpi -5°", {150, -5});
    scan("150 dpi 270°", {150, 270});
    scan("150 dpi JPEG 60", {150, 3, 60});
    scan("150 dpi noise", {150, 0, 0, 14});
    scan("150 dpi blur", {150, 0, 0, 0, 1.0});
    scan("150 dpi uneven light", {150, -2, 0, 0, 0, true});
    scan("100 dpi", {100, 0});
    scan("100 dpi +5°", {100, 5});
    scan("100 dpi 180° JPEG 60", {100, 180, 60});
    // Below 100 dpi, so the two 75 dpi rows are in the table and in the count of wrong numbers
    // accepted, but not in the 99% goal for dark-lid scans.
    scan("75 dpi", {75, 0});
    scan("75 dpi -5°", {75, -5});
    // The white lid closed over the card: the goal's kind.
    for (const double dpi : {300.0, 200.0, 150.0}) {
        // The cast keeps the name at "300 dpi"; to_string of the double would give "300.000000
        // dpi".
        const std::string d = std::to_string(static_cast<int>(dpi)) + " dpi";
        scan("white lid " + d, {dpi, 0, 0, 3, 0, false, TLid::White}, TKind::WhiteLid);
        scan("white lid " + d + " -3° JPEG 80", {dpi, -3, 80, 3, 0, false, TLid::White}, TKind::WhiteLid);
        scan("white lid " + d + " 90°", {dpi, 90, 0, 3, 0, false, TLid::White}, TKind::WhiteLid);
        // The light lid is filed under WhiteLid too, so both lids are judged by one goal: 4 rows
        // at each of 3 resolutions, 12 variants.
        scan("light lid " + d + " 180°", {dpi, 180, 0, 3, 0, false, TLid::Light}, TKind::WhiteLid);
    }
    // Four cards filling the A4 glass, touching, on either lid; rows a
    // little over each other.
    auto sheet = [&](std::string name, TSheetVariant s) {
        TVariant variant;
        variant.Name = std::move(name);
        variant.Kind = TKind::Sheet;
        variant.Sheet = s;
        v.push_back(variant);
    };
    // Here the positions are dpi, lid, layout and the overlap in millimetres; the sixth, used by
    // the JPEG row, is the quality.
    sheet("A4 2x2 touching, white lid, 300 dpi", {300, TLid::White, TSheetLayout::Grid2x2, 0});
    sheet("A4 2x2 touching, white lid, 200 dpi", {200, TLid::White, TSheetLayout::Grid2x2, 0.5});
    sheet("A4 2x2 touching, light lid, 150 dpi", {150, TLid::Light, TSheetLayout::Grid2x2, 0});
    sheet("A4 2x2 touching, dark lid, 200 dpi", {200, TLid::Dark, TSheetLayout::Grid2x2, 0});
    sheet("A4 2x2 JPEG 80, white lid, 200 dpi", {200, TLid::White, TSheetLayout::Grid2x2, 0, 0.6, 80});
    sheet("A4 row over each other 1 mm, white", {200, TLid::White, TSheetLayout::Row, 1.0});
    sheet("A4 apart, white lid, 200 dpi", {200, TLid::White, TSheetLayout::Spaced, 0});
    for (const int cards : {6, 12})
        for (const bool dark : {true, false}) {
            TVariant photo;
            photo.Name = "photo " + std::to_string(cards) + " cards, " + (dark ? "dark" : "light") + " desk";
            photo.Kind = TKind::Photo;
            photo.Desk.Cards = cards;
            photo.Desk.DarkDesk = dark;
            v.push_back(photo);
        }
    // 12 MP photos of many cards on every kind of table, the camera tilted.
    for (int t = 0; t < TableCount; ++t)
        for (const int cards : {8, 16}) {
            // Four variants come from each table: 8 cards apart and 16 overlapping, first without
            // shadows and then with them.
            TVariant photo;
            photo.Kind = TKind::TablePhoto;
            photo.Desk.Cards = cards;
            photo.Desk.Textured = true;
            photo.Desk.Table = static_cast<TTable>(t);
            photo.Desk.TiltDeg = cards == 8 ? 12 : 25;
            // A negative overlap is a gap: -8 leaves 8 mm between the cards, 1.5 lays them 1.5 mm
            // over each other.
            photo.Desk.OverlapMm = cards == 8 ? -8 : 1.5;
            photo.Name = "photo " + std::to_string(cards) + " on " + TableName(photo.Desk.Table) +
                         (cards == 8 ? ", 12° apart" : ", 25° overlapping");
            v.push_back(photo);
            // The same with each card's shadow, as a room's light casts it.
            photo.Desk.Shadows = true;
            // The list holds its own copy of the variant pushed above, so photo can be changed and
            // pushed again. What isn't set anew, such as the table and the card count, carries
            // over.
            photo.Desk.TiltDeg = cards == 8 ? 20 : 15;
            photo.Desk.OverlapMm = cards == 8 ? -3 : 1.0;
            photo.Name = "photo " + std::to_string(cards) + " on " + TableName(photo.Desk.Table) +
                         (cards == 8 ? ", 20° 3 mm apart" : ", 15° overlapping") + ", shadows";
            v.push_back(photo);
        }
    // What must never be read: another number on the lottery line, and
    // card-sized papers that are no postcards.
    scan("No.NNNNNN on the line, 200 dpi", {200, 0}, TKind::OtherNumber);
    scan("お客様番号 NNNNNN, 150 dpi 180°", {150, 180}, TKind::OtherNumber);
    scan("not a postcard, 300 dpi", {300, 0}, TKind::NotPostcard);
    scan("not a postcard, 150 dpi, white lid", {150, 2, 0, 3, 0, false, TLid::White}, TKind::NotPostcard);
    return v;
}

// The reads of one image scored against what it shows.
TTally Score(const TGeneratedImage& truth, const std::vector<TCardRead>& reads, bool neverRead,
            const std::string& variant)
{
    TTally tally;
    tally.Cards = static_cast<int>(truth.Cards.size());
    // A read can serve one card only. Without this, two neighbouring cards could both be scored on
    // the same read, and a card the reader missed would pass as found.
    std::vector<bool> used(reads.size(), false);
    for (const TPlacedCard& card : truth.Cards) {
        // The read whose card's centre is nearest this card's.
        std::size_t best = reads.size();
        // Larger than any distance in an image, so the first unused read is taken as the nearest
        // so far.
        double bestDistance = 1e30;
        for (std::size_t r = 0; r < reads.size(); ++r) {
            double x = 0, y = 0;
            // The mean of the four corners is the centre, whatever the card's angle and whichever
            // corner comes first.
            for (const TPoint& p : reads[r].Corners)
                x += p.X / 4, y += p.Y / 4;
            const double d = std::hypot(x - card.Centre.x(), y - card.Centre.y());
            if (!used[r] && d < bestDistance)
                bestDistance = d, best = r;
        }
        // best still equals reads.size() when no unused read is left, and must be tested before it
        // is used as an index. With several cards, a nearest read more than 200 pixels away
        // belongs to another card; a lone card takes its nearest read at any distance.
        if (best == reads.size() || (truth.Cards.size() > 1 && bestDistance > 200)) {
            ++tally.NotFound;
            continue;
        }
        used[best] = true;
        const TCardRead& read = reads[best];
        // The 組 is scored before the status is looked at, so it counts even where the number was
        // passed to the user or not found. An empty 組 means none was given and counts as neither
        // right nor wrong.
        if (!read.Group.empty() && read.Group == card.Group)
            ++tally.GroupRight;
        else if (!read.Group.empty()) {
            ++tally.GroupWrong;
            std::fprintf(stderr, "wrong group: %s組 read as %s (%s)\n", card.Group.c_str(), read.Group.c_str(),
                         variant.c_str());
        }
        // The reader saw a card here but no number. It counts like a card without any read, except
        // that there is a crop to save.
        if (read.Status == TReadStatus::NotFound) {
            ++tally.NotFound;
            // QImage only wraps the crop's bytes, one byte a pixel and Width bytes a row, so the
            // read has to live until save returns. The file is named after the true number.
            if (!DumpFolder.isEmpty() && read.Crop.Width > 0)
                QImage(read.Crop.Pixels.data(), read.Crop.Width, read.Crop.Height, read.Crop.Width,
                       QImage::Format_Grayscale8)
                    .save(QDir(DumpFolder).filePath(QString::fromStdString(card.Number) + ".png"));
        } else if (read.Status == TReadStatus::Check) {
            if (!DumpFolder.isEmpty() && read.Crop.Width > 0)
                QImage(read.Crop.Pixels.data(), read.Crop.Width, read.Crop.Height, read.Crop.Width,
                       QImage::Format_Grayscale8)
                    .save(QDir(DumpFolder).filePath(QStringLiteral("check-%1-%2.png")
                                                        .arg(static_cast<int>(read.Reason))
                                                        .arg(QString::fromStdString(card.Number))));
            ++tally.ToUser;
            // The reason also stands in the name of the saved crop, so the pictures can be matched
            // to the table's reason columns.
            ++tally.Reasons[static_cast<std::size_t>(read.Reason)];
            // The comparison adds 1 or 0: the reader had the right number but did not accept it by
            // itself.
            tally.ToUserRight += read.Number == card.Number;
        } else if (read.Number == card.Number && !neverRead) {
            ++tally.Exact;
        } else {
            // Reached by an accepted number that differs from the card's, and by any accepted
            // number on a paper that must never be read, even if it equals the card's own.
            ++tally.WrongAccepted;
            std::fprintf(stderr, "wrong and accepted: %s read as %s (%s) at %.0f,%.0f\n", card.Number.c_str(),
                         read.Number.c_str(), variant.c_str(), card.Centre.x(), card.Centre.y());
            // The whole image is saved here, not the crop, so that the card's surroundings can be
            // seen as well.
            if (!DumpFolder.isEmpty())
                truth.Image.save(QDir(DumpFolder).filePath(QString::fromStdString("wrong-" + card.Number + ".png")));
        }
    }
    return tally;
}

std::vector<TTally> Measure(const std::vector<TVariant>& variants, int cardsPerVariant, bool tuningFaces,
                            int jobs)
{
    // The face set is split by IsTuningFace, so a call measures either the faces tuned on or the
    // others, never a mix.
    std::vector<TCardFace> faces;
    for (int f = 0; f < CardFaceCount; ++f)
        if (IsTuningFace(static_cast<TCardFace>(f)) == tuningFaces)
            faces.push_back(static_cast<TCardFace>(f));
    struct TJob {
        std::size_t Variant;
        int Index;
    };
    std::vector<TJob> work;
    for (std::size_t v = 0; v < variants.size(); ++v) {
        // Whole images that fit the budget, but at least one. With 32 cards that is 32 single
        // scans, 10 rows of 3 (30 cards), 8 grids of 4 and 2 photos of 16 or of 12 (24 cards).
        const int images = std::max(1, cardsPerVariant / variants[v].Cards());
        for (int i = 0; i < images; ++i)
            work.push_back({v, i});
    }
    std::vector<TTally> tallies(variants.size());
    std::mutex lock;
    // Hands out the work: next++ gives each index to one worker, so slow photos and quick scans
    // spread themselves over the threads.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // A reader for each worker, none shared. A worker that gets no reader leaves, and the
        // others do its share; if none gets one, the tallies stay zero and the goals have no value
        // to show.
        std::unique_ptr<TCardReader> reader = TCardReader::Create();
        if (!reader)
            return;
        for (std::size_t j = next++; j < work.size(); j = next++) {
            const TVariant& variant = variants[work[j].Variant];
            // Seeded by the variant's name: a variant shows the same cards
            // whichever others run beside it.
            const auto seed =
                static_cast<std::uint32_t>(std::hash<std::string>{}(variant.Name) + work[j].Index * 13 + 7) + SeedOffset;
            TGeneratedImage image;
            switch (variant.Kind) {
            case TKind::Photo:
            case TKind::TablePhoto: {
                // The cards of one image get seeds in a row, for instance 3100, 3101 and so on for
                // seed 100, while the picture itself is laid out from the plain seed.
                std::vector<TCardContent> cards;
                for (int c = 0; c < variant.Desk.Cards; ++c)
                    cards.push_back(RandomCard(seed * 31u + static_cast<std::uint32_t>(c), faces));
                image = PhotoImage(cards, variant.Desk, seed);
                break;
            }
            case TKind::Sheet: {
                std::vector<TCardContent> cards;
                for (int c = 0; c < variant.Cards(); ++c)
                    cards.push_back(RandomCard(seed * 31u + static_cast<std::uint32_t>(c), faces));
                image = SheetImage(cards, variant.Sheet, seed);
                break;
            }
            case TKind::OtherNumber: {
                TCardContent card = RandomCard(seed, faces);
                // Drawn from the next seed, so the number on the line is made independently of the
                // card's own.
                const std::string other = RandomCard(seed + 1, faces).Number;
                // The seed's parity picks the label. As the seed grows by 13 from image to image,
                // the two labels take turns within a variant, whichever of them its name shows.
                card.OtherOnLine = (seed % 2 ? "No." : "お客様番号 ") + other;
                image = ScanImage(card, variant.Scan, seed);
                break;
            }
            case TKind::NotPostcard: {
                TCardContent card = RandomCard(seed, faces);
                card.Postcard = false;
                image = ScanImage(card, variant.Scan, seed);
                break;
            }
            case TKind::Scan:
            case TKind::WhiteLid:
                image = ScanImage(RandomCard(seed, faces), variant.Scan, seed);
                break;
            }
            const TGreyImage grey = GreyPixels(image.Image);
            // Started after the drawing and the grey conversion, which are the benchmark's work
            // and not the reader's.
            const double start = ThreadCpuSeconds();
            const std::vector<TCardRead> reads = reader->Read(grey);
            TTally tally = Score(image, reads,
                                 variant.Kind == TKind::OtherNumber || variant.Kind == TKind::NotPostcard, variant.Name);
            tally.CpuSeconds = ThreadCpuSeconds() - start;
            // Locked for the sum alone and released at the end of the round, so drawing and
            // reading run side by side.
            std::lock_guard guard(lock);
            tallies[work[j].Variant].Add(tally);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back(worker);
    // The workers hold references to work, tallies and the lock, all local, so they must end
    // before this function returns.
    for (std::thread& t : threads)
        t.join();
    return tallies;
}

void PrintTable(const std::vector<TVariant>& variants, const std::vector<TTally>& tallies)
{
    std::printf("%-34s %6s %8s %8s %8s %8s %9s %9s  %s\n", "variant", "cards", "exact%", "wrong", "to user",
                "not found", "CPU ms", "組 ok/bad", "why to user: disagree/unsure/no label/mark/both ends/other on line/no postcard");
    for (std::size_t v = 0; v < variants.size(); ++v) {
        const TTally& t = tallies[v];
        // Widths and order must follow the header line above. A variant without cards prints zeros
        // instead of dividing by zero.
        std::printf("%-34s %6d %7.2f%% %8d %8d %8d %9.1f %5d/%-3d  %d/%d/%d/%d/%d/%d/%d\n", variants[v].Name.c_str(),
                    t.Cards, t.Cards ? 100.0 * t.Exact / t.Cards : 0.0, t.WrongAccepted, t.ToUser, t.NotFound,
                    t.Cards ? 1000 * t.CpuSeconds / t.Cards : 0.0, t.GroupRight, t.GroupWrong, t.Reasons[1], t.Reasons[2], t.Reasons[3],
                    t.Reasons[4], t.Reasons[5], t.Reasons[7], t.Reasons[8]);
    }
}

// Seconds tavinko-scan takes over `count` scans of 300 dpi written as JPEG files.
std::optional<double> BatchSeconds(const QString& command, int count, int jobs)
{
    // Deleted with its images on return. The process is declared later and so destroyed first:
    // after a timeout it is killed before its files go.
    QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    std::vector<TCardFace> faces{TCardFace::FreeSansBold, TCardFace::NimbusSansBold};
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << folder.filePath(QStringLiteral("card-%1.jpg").arg(i, 4, 10, QChar(u'0')));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                // Fixed seeds, apart from --seed: a smaller count gives the first cards of a
                // larger one, so the one-job sample holds cards the full batch has too.
                const auto seed = static_cast<std::uint32_t>(900000 + i);
                // The angle goes round -2°, 0° and 2° as i % 3 is 0, 1 and 2.
                ScanImage(RandomCard(seed, faces), {300, (i % 3 - 1) * 2.0}, seed)
                    .Image.convertToFormat(QImage::Format_Grayscale8)
                    .save(files[i], "JPG", 90);
            }
        });
    // The images must be complete before the timer starts, so that drawing them doesn't count as
    // reading time.
    for (std::thread& t : threads)
        t.join();
    QProcess scan;
    // Messages of the program go straight to the terminal, while its standard output is kept for
    // the line count below.
    scan.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    scan.start(command, QStringList{"--jobs", QString::number(jobs)} + files);
    // Waits ten minutes at most; the wait also fails if the program could not be started. Exit
    // code 2 gives no time, while other codes of a normal exit still count as a finished batch.
    if (!scan.waitForFinished(600000) || scan.exitStatus() != QProcess::NormalExit || scan.exitCode() == 2)
        return std::nullopt;
    const double seconds = timer.elapsed() / 1000.0;
    const int lines = static_cast<int>(scan.readAllStandardOutput().count('\n'));
    std::printf("tavinko-scan on %d scans of 300 dpi: %.1f s with %d jobs, %d lines\n", count, seconds, jobs, lines);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    KeepOpenMpToOneThread(argv);
    // Qt reads this when the application object is made, so it must be set before. A platform the
    // user has chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int cards = 32, batch = 500;
    bool tuningFaces = false, heldOutOnly = false;
    // hardware_concurrency may return 0 when the count isn't known, and no jobs would mean no
    // cards measured.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    QString filter;
    // Unknown options, and an option whose value is missing at the end, are passed over silently.
    // A value that is no number becomes 0, and --batch 0 leaves the batch out.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cards" && i + 1 < argc)
            cards = std::atoi(argv[++i]);
        else if (a == "--batch" && i + 1 < argc)
            batch = std::atoi(argv[++i]);
        else if (a == "--jobs" && i + 1 < argc)
            jobs = std::atoi(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            filter = QString::fromUtf8(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            SeedOffset = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10)) * 7919u;
        else if (a == "--dump" && i + 1 < argc)
            DumpFolder = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--tuning-faces")
            tuningFaces = true;
        else if (a == "--held-out")
            heldOutOnly = true;
    }
    // The faces are loaded once here: the workers only look them up.
    RenderCard(RandomCard(1, {TCardFace::DejaVuSansBold}), 2, 1);

    // --only keeps the variants whose name contains the text, case included: "lid" keeps white,
    // light and dark lids.
    std::vector<TVariant> variants;
    for (const TVariant& v : Variants())
        if (filter.isEmpty() || QString::fromStdString(v.Name).contains(filter))
            variants.push_back(v);
    // No cards gives no value rather than 0%, so a kind left out by --only isn't judged as a
    // failure to read.
    auto percent = [](int part, int whole) -> std::optional<double> {
        return whole ? std::optional<double>(100.0 * part / whole) : std::nullopt;
    };
    // Both face sets in one run: the tuning faces, and the held-out faces
    // whose figures are the ones to trust.
    std::vector<bool> faceSets{false};
    // The list starts with false, the held-out faces. Without options both sets run, held-out
    // first.
    if (!heldOutOnly)
        faceSets.push_back(true);
    // Replaces the list, so --tuning-faces wins if both options are given.
    if (tuningFaces)
        faceSets = {true};
    for (const bool tuning : faceSets) {
        std::printf("\nfaces: %s\n", tuning ? "the tuning faces" : "held out: faces the tuning did not use");
        const std::vector<TTally> tallies = Measure(variants, cards, tuning, jobs);
        PrintTable(variants, tallies);
        // One slot for each of the seven values of TKind, indexed by the value; a new kind needs a
        // longer array.
        std::array<TTally, 7> kinds{};
        // These sums overlap: a variant goes into its kind's slot and into all, and may go into
        // scans or bigPhotos besides.
        TTally scans, all, bigPhotos;
        for (std::size_t v = 0; v < variants.size(); ++v) {
            kinds[static_cast<std::size_t>(variants[v].Kind)].Add(tallies[v]);
            all.Add(tallies[v]);
            if (variants[v].Kind == TKind::Scan && variants[v].AtLeast100Dpi)
                scans.Add(tallies[v]);
            // Of the 8 and 16 card photos, this takes those with 16.
            if (variants[v].Kind == TKind::TablePhoto && variants[v].Desk.Cards >= 15)
                bigPhotos.Add(tallies[v]);
        }
        const std::string set = tuning ? " (tuning faces)" : " (held-out faces)";
        auto kind = [&](TKind k) -> const TTally& { return kinds[static_cast<std::size_t>(k)]; };
        PrintGoal("dark-lid scans of 100 dpi and more read exactly and accepted" + set,
                  percent(scans.Exact, scans.Cards), "%", TGoal::AtLeast, 99);
        PrintGoal("white- and light-lid scans of 150-300 dpi read exactly and accepted" + set,
                  percent(kind(TKind::WhiteLid).Exact, kind(TKind::WhiteLid).Cards), "%", TGoal::AtLeast, 99);
        PrintGoal("cards of A4 sheets (2x2 touching, rows, apart) read exactly and accepted" + set,
                  percent(kind(TKind::Sheet).Exact, kind(TKind::Sheet).Cards), "%", TGoal::AtLeast, 99);
        // A copy, so adding the table photos leaves the slot of the plain photos as it was.
        TTally photos = kind(TKind::Photo);
        photos.Add(kind(TKind::TablePhoto));
        PrintGoal("photographed cards read exactly and accepted" + set, percent(photos.Exact, photos.Cards), "%",
                  TGoal::AtLeast, 90);
        PrintGoal("12 MP photos of 16 cards: CPU a card" + set,
                  bigPhotos.Cards ? std::optional<double>(1000 * bigPhotos.CpuSeconds / bigPhotos.Cards)
                                  : std::nullopt,
                  " ms", TGoal::Below, 1000);
        // This count includes the papers that must never be read, where any accepted number is
        // wrong.
        PrintGoal("wrong numbers accepted in " + std::to_string(all.Cards) + " cards of every kind" + set,
                  all.Cards ? std::optional<double>(all.WrongAccepted) : std::nullopt, "", TGoal::AtMost, 0);
        // The 組 is given only when read surely: how often, and never wrong.
        std::printf("組 given for %.1f%% of the cards read exactly\n",
                    all.Exact ? 100.0 * all.GroupRight / all.Exact : 0.0);
        PrintGoal("wrong 組 given in " + std::to_string(all.Cards) + " cards of every kind" + set,
                  all.Cards ? std::optional<double>(all.GroupWrong) : std::nullopt, "", TGoal::AtMost, 0);
    }
    if (batch > 0) {
        const QString command = QCoreApplication::applicationDirPath() + "/../program/tavinko-scan";
        const std::optional<double> seconds = BatchSeconds(command, batch, jobs);
        // The baseline of the same run: a tenth of the batch on one job.
        const int sample = std::max(1, batch / 10);
        // Compared by the card, as the two runs differ in size. If 50 cards take 10 s on one job
        // and 500 take 20 s on several, that is 200 ms against 40 ms a card, 5 times as fast.
        const std::optional<double> oneJob = BatchSeconds(command, sample, 1);
        if (seconds && oneJob)
            std::printf("the batch on %d jobs is %.1f times as fast as on one (%.0f ms a card on one job)\n", jobs,
                        *oneJob / sample / (*seconds / batch), 1000 * *oneJob / sample);
        // The 60 seconds hold for whatever size --batch gives, not in proportion to it.
        PrintGoal("a batch of " + std::to_string(batch) + " scanned cards read", seconds, " s", TGoal::Below, 60);
    }
    return 0;
}
