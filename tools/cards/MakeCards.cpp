// Writes synthetic cards as image files, with a list of what each shows:
//   tavinko_make_cards FOLDER [COUNT]
// for looking at them and for trying the reader by hand.
#include "CardGenerator.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

// Output comes in four batches: single scans cycling through resolution and angle, cards and
// sheets on white and light lids, photos on each textured table, and one desk photographed dark
// and light. Image seeds are fixed or follow the loop index, and each batch appends to the same
// truth list.
int main(int argc, char** argv)
{
    // This must precede the QGuiApplication constructor, which picks the platform plugin;
    // offscreen lets it run without a display, while a value already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavinko_make_cards FOLDER [COUNT]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Text that is not a number gives 0, which skips the numbered scans but still writes the later
    // batches.
    const int count = argc > 2 ? std::atoi(argv[2]) : 4;
    QFile truth(folder.filePath("truth.txt"));
    // The folder is made first, since opening the list does not create directories; opening also
    // empties a list left by an earlier run.
    if (!QDir().mkpath(folder.path()) || !truth.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 2;
    }
    std::vector<TCardFace> faces;
    for (int f = 0; f < CardFaceCount; ++f)
        faces.push_back(static_cast<TCardFace>(f));
    const std::vector<TScanVariant> scans{{300, 0}, {150, 5}, {100, -5}, {75, 0}, {300, 90}, {150, 180}};
    for (int i = 0; i < count; ++i) {
        const TCardContent card = RandomCard(1000u + i, faces);
        // With six variants, card 7 takes index 1: 150 dpi, turned 5 degrees.
        const TScanVariant& variant = scans[static_cast<std::size_t>(i) % scans.size()];
        const TGeneratedImage scan = ScanImage(card, variant, 1000u + i);
        const QString name = QStringLiteral("scan-%1.png").arg(i, 3, 10, QChar(u'0'));
        scan.Image.save(folder.filePath(name));
        truth.write(QStringLiteral("%1 %2\n").arg(name, QString::fromStdString(card.Number)).toUtf8());
    }
    auto write = [&](const TGeneratedImage& generated, const QString& name) {
        generated.Image.save(folder.filePath(name), name.endsWith(u".jpg") ? "JPG" : "PNG", 90);
        // An image with several cards gets one line per card, repeating its name.
        for (const TPlacedCard& placed : generated.Cards)
            truth.write(QStringLiteral("%1 %2\n").arg(name, QString::fromStdString(placed.Number)).toUtf8());
    };
    for (const TLid lid : {TLid::White, TLid::Light}) {
        const QString kind = lid == TLid::White ? QStringLiteral("white") : QStringLiteral("light");
        // The values fill TScanVariant by position, so reordering its fields would change their
        // meaning here.
        write(ScanImage(RandomCard(3000u, faces), {200, 2, 0, 0, 0, false, lid}, 3000u),
              QStringLiteral("lid-%1.png").arg(kind));
        std::vector<TCardContent> four;
        for (std::uint32_t i = 0; i < 4; ++i)
            four.push_back(RandomCard(3100u + i, faces));
        write(SheetImage(four, {200, lid, TSheetLayout::Grid2x2, 0}, 3100u), QStringLiteral("sheet-%1.png").arg(kind));
        write(SheetImage(four, {150, lid, TSheetLayout::Row, 1.0}, 3200u), QStringLiteral("row-%1.png").arg(kind));
    }
    for (int t = 0; t < TableCount; ++t) {
        std::vector<TCardContent> many;
        for (std::uint32_t i = 0; i < 16; ++i)
            many.push_back(RandomCard(4000u + 100u * t + i, faces));
        TPhotoVariant variant;
        variant.Cards = 16;
        variant.Textured = true;
        variant.Table = static_cast<TTable>(t);
        // The tilt rises from 10 degrees at t = 0 to 30 at t = 5, the top of the field's stated
        // range.
        variant.TiltDeg = 10 + 4 * t;
        variant.OverlapMm = t % 2 ? 2 : -4;
        variant.Shadows = t >= 3;
        write(PhotoImage(many, variant, 4000u + t), QStringLiteral("table-%1.jpg").arg(t));
    }
    std::vector<TCardContent> desk;
    for (int i = 0; i < 8; ++i)
        desk.push_back(RandomCard(2000u + i, faces));
    for (const bool dark : {true, false}) {
        // Textured stays false, so the flag chooses the desk; both photos show the same eight
        // cards.
        const TGeneratedImage photo = PhotoImage(desk, {8, dark}, dark ? 1 : 2);
        const QString name = dark ? QStringLiteral("photo-dark.jpg") : QStringLiteral("photo-light.jpg");
        photo.Image.save(folder.filePath(name), "JPG", 90);
        for (const TPlacedCard& placed : photo.Cards)
            truth.write(QStringLiteral("%1 %2\n").arg(name, QString::fromStdString(placed.Number)).toUtf8());
    }
    return 0;
}
