/*
 * Draws made-up lottery postcards and lays them on a scanner lid, an A4 glass or a table top,
 * returning each picture with the number, group and centre in pixels of the cards placed on it. A
 * card's content goes through RenderCard, which draws it in millimetres at a chosen pixel density;
 * the image builders then turn and place that picture, and afterwards add blur, noise, light and
 * JPEG loss. Random choices come from engines seeded by the caller's seed and passed on by
 * reference, so one draw more or less changes the choices after it. Fonts are loaded from fixed
 * paths into a cache shared by all drawing, and a font that fails to load ends the work with an
 * exception. Damage and the JPEG step come after the painter has ended, because they put a new
 * image in the old one's place.
 */
#include "CardGenerator.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// Positions and lengths on a card are in millimetres from its top left corner; RenderCard scales
// the painter so that the drawing functions never deal in pixels.
constexpr double CardWidthMm = 100;
constexpr double CardHeightMm = 148;

// One row per face: the enum value, a name to show and the file to load.
struct TFaceFile {
    TCardFace Face;
    const char* Name;
    const char* Path;
};

// Lookups use the enum's number as the index and never compare Face, so the rows must stand in the
// enum's order. Random faces are made by casting 0 to CardFaceCount - 1, so the enum's values must
// run from zero without holes.
constexpr std::array<TFaceFile, CardFaceCount> FaceFiles{{
    {TCardFace::DejaVuSansBold, "DejaVu Sans Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {TCardFace::LiberationSansBold, "Liberation Sans Bold",
     "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
    {TCardFace::NimbusSansNarrowBold, "Nimbus Sans Narrow Bold",
     "/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Bold.otf"},
    {TCardFace::FreeSansBold, "FreeSans Bold", "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"},
    {TCardFace::NimbusSansBold, "Nimbus Sans Bold", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf"},
    {TCardFace::DejaVuSansCondensedBold, "DejaVu Sans Condensed Bold",
     "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"},
}};
constexpr const char* GothicPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr const char* MinchoPath = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// The family of a font file, loaded once; the file is missing: an exception,
// since no image could show what it claims.
QFont FontOfFile(const char* path, bool bold)
{
    // Lives as long as the process, from file path to family name, so that drawing many cards
    // registers each file once.
    static QHash<QString, QString> families;
    const QString file = QString::fromUtf8(path);
    auto found = families.find(file);
    if (found == families.end()) {
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        // The throw comes before the insert, so a file that failed isn't remembered and the next
        // call tries it again.
        if (id < 0 || names.isEmpty())
            throw std::runtime_error("font missing: " + std::string(path));
        found = families.insert(file, names.front());
    }
    QFont font(*found);
    // VerticalText divides by this same 100 to turn glyph units into millimetres, so the two must
    // change together. TextPath measures the ink and would work at another size.
    font.setPixelSize(100);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Asks for bold because the face files are bold ones, and the family name alone could also match a
// regular weight installed on the system.
QFont FaceFont(TCardFace face)
{
    QFont font = FontOfFile(FaceFiles[static_cast<std::size_t>(face)].Path, true);
    // The condensed face shares its family's name: only its width tells it.
    if (face == TCardFace::DejaVuSansCondensedBold)
        font.setStretch(QFont::Condensed);
    return font;
}

// `text` as a path whose glyphs' ink is `heightMm` tall, its left end (or
// right end) at x and its ink's bottom at `bottomMm`.
QPainterPath TextPath(const QFont& font, const QString& text, double heightMm, double xMm,
                      double bottomMm, bool rightAligned = false)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    // The ink's bounds, not the font's line height, set the scale: ink 72 units tall wanted at 3.6
    // mm gives 0.05. The text must therefore leave some ink, since an empty path has height zero
    // and nothing to divide by.
    const QRectF ink = path.boundingRect();
    const double scale = heightMm / ink.height();
    QTransform transform;
    // Takes off the ink's own offset from the origin. With scale 0.05, ink starting at 8 and xMm
    // 50, x is 49.6, and the first ink lands at 49.6 + 8 * 0.05 = 50.
    const double x = rightAligned ? xMm - ink.right() * scale : xMm - ink.left() * scale;
    // QTransform applies the last call first, so the path is scaled and then moved; x and the
    // bottom are already in scaled units and rely on that order.
    transform.translate(x, bottomMm - ink.bottom() * scale);
    transform.scale(scale, scale);
    return transform.map(path);
}

// Characters set one below the other, as addresses are written on the card.
void VerticalText(QPainter& painter, const QFont& font, const QString& text, double xMm, double topMm,
                  double sizeMm, const QColor& colour)
{
    double y = topMm;
    // Goes by single UTF-16 units, so the text must keep to characters that fit in one QChar.
    for (const QChar c : text) {
        // A space draws nothing but still takes its step down.
        if (c != u' ') {
            QPainterPath glyph;
            glyph.addText(0, 0, font, QString(c));
            const double scale = sizeMm / 100.0;
            QTransform transform;
            // Treats a glyph as a cell 100 units square: half a cell to the left centres a
            // full-width character on xMm, and a baseline 88 units down puts the cell's top at y.
            // Narrower characters sit left of the centre.
            transform.translate(xMm - 50 * scale, y + 88 * scale);
            transform.scale(scale, scale);
            painter.fillPath(transform.map(glyph), colour);
        }
        // The 8 percent is the gap between characters: at 4.6 mm each one starts 4.968 mm below
        // the last.
        y += sizeMm * 1.08;
    }
}

// The list must not be empty, as size() - 1 would wrap round to a huge index. The result refers
// into the list, so a caller that passes a temporary vector has to use or copy it within the same
// expression.
template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& items)
{
    return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random)];
}

// The low end must not lie above the high end, which callers with computed limits have to see to.
double Uniform(std::mt19937& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

// One draw per digit, so leading zeros occur as often as other digits; the result is text, since a
// number would lose them.
QString Digits(std::mt19937& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(random));
    return text;
}

void PostalBoxes(QPainter& painter, std::mt19937& random, double leftMm, double topMm, double boxMm,
                 bool withDigits)
{
    const QColor red(214, 40, 52);
    painter.setPen(QPen(red, boxMm * 0.06));
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 7; ++i) {
        // Boxes are 1.25 widths apart, with an extra half width after the third for the dash. At
        // 44 mm and 5.6 mm boxes, the third ends at 63.6, the fourth starts at 67.8 and the
        // seventh ends at 94.4, inside the card's 100.
        const double x = leftMm + i * boxMm * 1.25 + (i >= 3 ? boxMm * 0.5 : 0);
        const QRectF box(x, topMm, boxMm, boxMm * 1.4);
        painter.drawRect(box);
        // Without digits the function makes no random draws at all.
        if (!withDigits)
            continue;
        // Written by hand or printed: any face, turned and moved a little.
        const QFont font = FaceFont(static_cast<TCardFace>(random() % CardFaceCount));
        const QString digit = Digits(random, 1);
        const double height = boxMm * Uniform(random, 0.75, 1.05);
        // Built at the origin only to be measured; the transform below puts it in its box.
        QPainterPath path = TextPath(font, digit, height, 0, 0);
        const QRectF ink = path.boundingRect();
        QTransform turn;
        // Read from the last call up: the digit's ink centre goes to the origin, the digit turns
        // about it, and then it moves to the box's centre, off by up to 8 percent of the box's
        // width. Turning after the move would swing the digit out of its box.
        turn.translate(box.center().x() + Uniform(random, -0.08, 0.08) * boxMm,
                       box.center().y() + Uniform(random, -0.08, 0.08) * boxMm);
        turn.rotate(Uniform(random, -10, 10));
        turn.translate(-ink.center().x(), -ink.center().y());
        painter.fillPath(turn.map(path), QColor(20, 20, 60));
    }
    // The dash fills the wider gap: with 5.6 mm boxes from 44 mm it runs from 63.88 to 67.24,
    // between the third and fourth box.
    if (withDigits)
        painter.fillRect(QRectF(leftMm + 3 * boxMm * 1.25 - boxMm * 0.2, topMm + boxMm * 0.68,
                                boxMm * 0.6, boxMm * 0.08),
                         red);
}

void Stamp(QPainter& painter, std::mt19937& random)
{
    const QRectF stamp(7, 7, 22, 27);
    // Only the hue is random; saturation and value are fixed, so the lighter ground and the darker
    // print keep their contrast whatever the colour.
    const QColor ink = QColor::fromHsv(static_cast<int>(random() % 360), 110, 200);
    painter.fillRect(stamp, ink.lighter(150));
    painter.setPen(QPen(ink.darker(130), 0.4));
    // Comes out as a ring, because the brush is still the NoBrush that PostalBoxes set.
    painter.drawEllipse(QRectF(11, 12, 14, 14));
    const QFont digits = FaceFont(static_cast<TCardFace>(random() % CardFaceCount));
    painter.fillPath(TextPath(digits, Pick(random, std::vector<QString>{"63", "85", "62", "52"}), 4.2,
                              9, 32),
                     ink.darker(180));
    const QFont gothic = FontOfFile(GothicPath, false);
    painter.fillPath(TextPath(gothic, QStringLiteral("日本郵便"), 2.2, 16, 11), ink.darker(180));
}

// Fills the address side with digits that are not the lottery number: postal codes, the stamp's
// value, house numbers and a telephone number. The boxes go where RenderCard would otherwise draw
// the empty ones.
void Confusers(QPainter& painter, std::mt19937& random)
{
    const QFont mincho = FontOfFile(MinchoPath, false);
    const QFont gothic = FontOfFile(GothicPath, false);
    PostalBoxes(painter, random, 44, 11, 5.6, true);
    Stamp(painter, random);
    const std::vector<QString> addresses{
        QStringLiteral("東京都千代田区霞が関一丁目２番３号"), QStringLiteral("大阪府大阪市北区梅田三丁目四番五号"),
        QStringLiteral("神奈川県横浜市中区本町六丁目５０番地"), QStringLiteral("北海道札幌市中央区北一条西２丁目")};
    const std::vector<QString> buildings{QStringLiteral("桜ハイツ１０２号室"), QStringLiteral("緑ヶ丘マンション３０５"),
                                         QStringLiteral("")};
    const std::vector<QString> names{QStringLiteral("山田太郎様"), QStringLiteral("佐藤花子様"),
                                     QStringLiteral("鈴木一郎様"), QStringLiteral("高橋和子様")};
    const QColor black(25, 25, 25);
    // The longest address has 18 characters, so at 4.6 mm it ends near 30 + 18 * 4.968 = 119 mm,
    // clear of the bottom edge where the lottery line goes.
    VerticalText(painter, mincho, Pick(random, addresses), 84, 30, 4.6, black);
    VerticalText(painter, mincho, Pick(random, buildings), 77, 45, 4.6, black);
    VerticalText(painter, mincho, Pick(random, names), 52, 34, 9.5, black);
    // The sender, bottom left, with a postal code and a telephone number in
    // digits much like the lottery number's.
    VerticalText(painter, mincho, Pick(random, addresses), 26, 66, 3.2, black);
    // Drops the last character, the 様 that is put after an addressee's name but not after the
    // sender's own.
    VerticalText(painter, mincho, Pick(random, names).chopped(1), 19, 78, 4.5, black);
    // This font sets the postal code line further down; the telephone line is set in gothic.
    const QFont phoneFont = random() % 2 ? gothic : FaceFont(static_cast<TCardFace>(random() % CardFaceCount));
    const QString phone = Pick(random, std::vector<QString>{QStringLiteral("TEL 03-%1-%2"),
                                                            QStringLiteral("090-%1-%2"),
                                                            QStringLiteral("電話 06-%1-%2")})
                              .arg(Digits(random, 4), Digits(random, 4));
    painter.fillPath(TextPath(gothic, phone, Uniform(random, 2.4, 3.4), 8, 132), black);
    painter.fillPath(TextPath(phoneFont, QStringLiteral("〒") + Digits(random, 3) + "-" + Digits(random, 4), 3.0,
                              8, 126),
                     black);
}

// The lottery line at the bottom: "12組" and the number right after it, at
// its height; maybe お年玉くじ番号 before them, maybe another number after.
void Strip(QPainter& painter, std::mt19937& random, const TCardContent& card)
{
    const QColor ink(30, 30, 30);
    const QFont gothic = FontOfFile(GothicPath, false);
    const QFont label = random() % 3 == 0 ? FontOfFile(MinchoPath, false) : gothic;
    // The one bottom line shared by the number, its labels and a second number, 4 to 7 mm above
    // the card's edge.
    const double bottom = CardHeightMm - Uniform(random, 4, 7);
    // Set at the origin first, because the number's place depends on its width; the same text is
    // set again below once its left end is known.
    const QPainterPath digits =
        TextPath(FaceFont(card.Face), QString::fromStdString(card.Number), card.NumberHeightMm, 0, 0);
    const double numberWidth = digits.boundingRect().width();
    const QString group = QString::fromStdString(card.Group) + QStringLiteral("組");
    const double labelHeight = card.NumberHeightMm * Uniform(random, 0.85, 1.05);
    const double labelWidth = TextPath(label, group, labelHeight, 0, 0).boundingRect().width();
    const double gap = Uniform(random, 0.9, 2.6);
    // Most cards print the number at the right; some at the left, and
    // those with another number after it leave it room.
    const QString other = QString::fromStdString(card.OtherOnLine);
    const QFont otherFace = random() % 2 ? gothic : FaceFont(card.Face);
    const double otherHeight = card.NumberHeightMm * Uniform(random, 0.8, 1.0);
    const double otherGap = Uniform(random, 2, 5);
    // Includes the gap before the second number, so it can be taken off the line's free width in
    // one go.
    const double otherWidth =
        other.isEmpty() ? 0 : otherGap + TextPath(otherFace, other, otherHeight, 0, 0).boundingRect().width();
    // For a number 20 mm wide with nothing after it, the right-hand case starts it at 68 to 74 mm
    // and the free case at 24 to 72. The 24 leaves room on the left for the group label, and
    // std::max keeps the range valid when two numbers nearly fill the line.
    const double numberLeft = random() % 4 == 0 || !other.isEmpty()
                                  ? Uniform(random, 24, std::max(24.0, CardWidthMm - 8 - numberWidth - otherWidth))
                                  : CardWidthMm - Uniform(random, 6, 12) - numberWidth;
    // The label is placed back from the number, so the gap between the two stays as drawn however
    // wide either is.
    const double labelLeft = numberLeft - gap - labelWidth;
    // The series' small print: before the label where there is room, else
    // on a line of its own above.
    const QString series = Pick(random, std::vector<QString>{QStringLiteral("2027年用"),
                                                             QStringLiteral("お年玉付郵便はがき"), QStringLiteral("年賀")});
    const double seriesLeft = Uniform(random, 6, 10);
    // Takes the small print as ten characters of 1.8 mm, 18 mm in all, and keeps 15 mm more for
    // the lottery label if there is one. Starting at 8 mm, it fits before a label that begins
    // beyond 41 mm, or beyond 28 mm without the lottery label.
    const bool roomBefore = seriesLeft + 1.8 * 10 < labelLeft - (card.LotteryLabel ? 15 : 2);
    painter.fillPath(TextPath(gothic, series, 1.8, seriesLeft,
                              roomBefore ? bottom - Uniform(random, 0, 0.6) : bottom - card.NumberHeightMm - 2.5),
                     ink);
    painter.fillPath(TextPath(label, group, labelHeight, labelLeft, bottom + Uniform(random, -0.15, 0.25)), ink);
    // Right-aligned, so it grows to the left and ends 1.5 mm before the group label.
    if (card.LotteryLabel)
        painter.fillPath(TextPath(gothic, QStringLiteral("お年玉くじ番号"), labelHeight * 0.6,
                                  labelLeft - 1.5, bottom, true),
                         ink);
    // Built even when the number isn't printed, as the pen mark below takes its place from these
    // bounds. An unprinted number leaves its space blank beside the label.
    const QPainterPath number = TextPath(FaceFont(card.Face), QString::fromStdString(card.Number),
                                         card.NumberHeightMm, numberLeft, bottom);
    if (card.NumberPrinted)
        painter.fillPath(number, ink);
    // A second number right of the first: a serial number or a customer's
    // number printed by the sender.
    if (!other.isEmpty())
        painter.fillPath(TextPath(otherFace, other, otherHeight, numberLeft + numberWidth + otherGap, bottom), ink);
    // A blue pen stroke, slightly rising, from 3 mm before the number to 2 mm after it, close to
    // mid-height so that it crosses the digits.
    if (card.MarkAcrossNumber) {
        const QRectF ink = number.boundingRect();
        painter.setPen(QPen(QColor(30, 40, 150), 0.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(ink.left() - 3, ink.center().y() + 1),
                         QPointF(ink.right() + 2, ink.center().y() - 0.8));
    }
}

// A card-sized paper that is no postcard: a ticket or a member's card with
// its own number along the bottom edge, and no postal-code boxes.
void OtherPaper(QPainter& painter, std::mt19937& random, const TCardContent& card)
{
    const QFont gothic = FontOfFile(GothicPath, false);
    const QFont mincho = FontOfFile(MinchoPath, false);
    const QColor ink(30, 30, 30);
    const std::vector<QString> titles{QStringLiteral("ご利用明細"), QStringLiteral("会員証"),
                                      QStringLiteral("お買い上げ票"), QStringLiteral("受付票")};
    painter.fillPath(TextPath(mincho, Pick(random, titles), 7, 12, 24), ink);
    for (int line = 0; line < 6; ++line)
        painter.fillPath(TextPath(gothic, QStringLiteral("品名 %1 数量 %2").arg(Digits(random, 4), Digits(random, 1)),
                                  3, 12, 40 + line * 9),
                         ink);
    const double bottom = CardHeightMm - Uniform(random, 4, 8);
    // Some papers print a raffle's own "12組" before the number, as a
    // lottery card does: only the missing address side tells them.
    const QString label = random() % 2 ? QString::fromStdString(card.Group) + QStringLiteral("組")
                                       : Pick(random, std::vector<QString>{QStringLiteral("整理番号"), QStringLiteral("会員番号"),
                                                                           QStringLiteral("受付番号"), QStringLiteral("管理番号")});
    const double height = card.NumberHeightMm;
    // The number is set from the right edge first; the label then ends just before wherever the
    // number turned out to begin.
    const QPainterPath number = TextPath(FaceFont(card.Face), QString::fromStdString(card.Number), height,
                                         CardWidthMm - Uniform(random, 6, 12), bottom, true);
    const double left = number.boundingRect().left();
    painter.fillPath(TextPath(gothic, label, height * Uniform(random, 0.85, 1.05), left - Uniform(random, 1, 2.5),
                              bottom, true),
                     ink);
    // Drawn whatever NumberPrinted says; the flags for the lottery label, the second number and
    // the pen mark have no effect on this kind of paper either.
    painter.fillPath(number, ink);
}

// Grey noise, a blur and light falling off across the image, in place.
void Damage(QImage& image, std::mt19937& random, double noise, double blurPx, bool unevenLight)
{
    // The blur comes before the noise, so the grain stays sharp, as a sensor adds it after the
    // lens.
    if (blurPx > 0) {
        // A blur by drawing the image smaller and back again is not
        // Gaussian, but sampled twice smoothly it blurs much like optics do.
        const QSize size = image.size();
        // The size to shrink to: a blur of 1 halves the image, one of 0.4 brings it to about 71
        // percent.
        const double factor = 1.0 / (1.0 + blurPx);
        // The last conversion matters because the loop below reads each pixel as a QRgb, and
        // smooth scaling need not give back the same format.
        image = image.scaled(size * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    }
    if (noise <= 0 && !unevenLight)
        return;
    // A normal distribution needs a deviation above zero; the 1 only meets that demand and is
    // never drawn from when there is no noise.
    std::normal_distribution<double> grain(0, noise > 0 ? noise : 1);
    const double angle = Uniform(random, 0, 6.283);
    const double dx = std::cos(angle), dy = std::sin(angle);
    // The image's extent along the light's direction, so that t below runs from 0 at the darkest
    // corner to 1 at the brightest.
    const double span = std::abs(dx) * image.width() + std::abs(dy) * image.height();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double light = 1.0;
            if (unevenLight) {
                const double t = ((x - image.width() / 2.0) * dx + (y - image.height() / 2.0) * dy) / span + 0.5;
                // Light falls from 1.0 at the bright corner through 0.8 at the centre to 0.6 at
                // the far one.
                light = 0.6 + 0.4 * t;
            }
            // One draw per pixel, added to all three channels, which keeps the noise grey. A
            // channel of 240 with light 0.8 and noise 5 becomes 197.
            const double n = noise > 0 ? grain(random) : 0;
            // The clamp is needed because qRgb keeps only the low eight bits: 260 would come out
            // as 4, a black speck on white paper.
            auto channel = [&](int v) { return std::clamp(static_cast<int>(v * light + n), 0, 255); };
            line[x] = qRgb(channel(qRed(line[x])), channel(qGreen(line[x])), channel(qBlue(line[x])));
        }
    }
}

// Encodes and decodes in memory, so the picture gets true JPEG artefacts without a file. Callers
// skip it for a quality of zero or less. The size stays the same, so card centres worked out
// before remain right.
QImage JpegRoundTrip(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    QImage back;
    back.loadFromData(bytes, "JPG");
    return back.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Points to a string literal, which the caller must not free.
const char* CardFaceName(TCardFace face)
{
    return FaceFiles[static_cast<std::size_t>(face)].Name;
}

// Throws like the drawing does when the face's file can't be loaded. The font comes at 100 pixels,
// the size the drawing code measures with.
QFont CardFaceFont(TCardFace face)
{
    return FaceFont(face);
}

// Splits the six faces into three and three; a face added to the table counts as false until it is
// named here.
bool IsTuningFace(TCardFace face)
{
    return face == TCardFace::DejaVuSansBold || face == TCardFace::LiberationSansBold ||
           face == TCardFace::NimbusSansNarrowBold;
}

// A card with nothing random in its content: group 12, the given number and face, and the defaults
// of TCardContent for the rest.
TCardContent CardOf(std::string number, TCardFace face, bool markAcrossNumber)
{
    TCardContent card;
    card.Number = std::move(number);
    card.Group = "12";
    card.Face = face;
    card.MarkAcrossNumber = markAcrossNumber;
    return card;
}

// Chooses what the card says, not how it looks; RenderCard takes a seed of its own for the layout.
// The list of faces must not be empty.
TCardContent RandomCard(std::uint32_t seed, const std::vector<TCardFace>& faces)
{
    std::mt19937 random(seed);
    TCardContent card;
    const QString digits = Digits(random, 6);
    card.Number = digits.toStdString();
    // A third of the numbers start with zeros, which a reader may drop.
    if (random() % 3 == 0) {
        // Overwrites one to three leading digits and keeps the length at six: with two zeros,
        // 483920 becomes 003920.
        const std::size_t zeros = 1 + random() % 3;
        card.Number.replace(0, zeros, std::string(zeros, '0'));
    }
    card.Group = std::to_string(1 + random() % 99);
    // Older series name the group by a letter, alone or before a digit.
    if (random() % 5 == 0)
        card.Group = std::string(1, static_cast<char>('A' + random() % 6)) +
                     (random() % 2 ? std::to_string(random() % 10) : std::string());
    card.LotteryLabel = random() % 2 == 0;
    card.Face = Pick(random, faces);
    card.NumberHeightMm = Uniform(random, 3.0, 4.0);
    return card;
}

// Draws one card upright, edge to edge and undamaged, at the given density. At 300 dpi, about
// 11.81 pixels per millimetre, it is 1181 by 1748 pixels.
QImage RenderCard(const TCardContent& card, double pxPerMm, std::uint32_t seed)
{
    std::mt19937 random(seed);
    QImage image(static_cast<int>(std::lround(CardWidthMm * pxPerMm)),
                 static_cast<int>(std::lround(CardHeightMm * pxPerMm)), QImage::Format_RGB32);
    // Papers differ in shade and tint, from bright white to a warm grey.
    const int paper = std::uniform_int_distribution<int>(236, 252)(random);
    // Green falls up to 2 below red and blue 2 to 7 below it, which gives the warm tint; even the
    // darkest paper stays at 229 or more.
    image.fill(QColor(paper, paper - static_cast<int>(random() % 3), paper - 2 - static_cast<int>(random() % 6)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on one unit is a millimetre, on which all the drawing functions below depend.
    painter.scale(pxPerMm, pxPerMm);
    if (!card.Postcard) {
        OtherPaper(painter, random, card);
        return image;
    }
    // Confusers takes many draws before Strip gets its turn, so switching it on also changes the
    // lottery line's layout for the same seed.
    if (card.Confusers)
        Confusers(painter, random);
    else
        PostalBoxes(painter, random, 44, 11, 5.6, false);
    Strip(painter, random, card);
    return image;
}

namespace {

// The lid behind the cards: dark backings of any grey, white lids a little
// brighter than card paper, light grey ones a little darker.
void FillLid(QImage& image, TLid lid, std::mt19937& random)
{
    int shade = 0;
    switch (lid) {
    case TLid::Dark: shade = std::uniform_int_distribution<int>(35, 130)(random); break;
    case TLid::White: shade = std::uniform_int_distribution<int>(244, 255)(random); break;
    case TLid::Light: shade = std::uniform_int_distribution<int>(212, 238)(random); break;
    }
    // A touch of blue sets the lid apart from the warm paper; the cap is needed since a white lid
    // may already be at 255.
    image.fill(QColor(shade, shade, std::min(255, shade + 3)));
}

// A card put down by `place` (its own pixels to the image's): on a light
// lid the lid's light throws a thin shadow along one or two of its edges.
void PlaceCard(QPainter& painter, const QImage& face, const QTransform& place, bool lightBehind,
               std::mt19937& random)
{
    const QRectF rect(0, 0, face.width(), face.height());
    if (lightBehind) {
        // Measured in the card's own pixels but used in the image's, so `place` may turn and move
        // the card but not scale it.
        const double pxPerMm = face.width() / CardWidthMm;
        const double angle = Uniform(random, 0, 6.283);
        const double reach = Uniform(random, 0.15, 0.5) * pxPerMm;
        const QPointF offset(std::cos(angle) * reach, std::sin(angle) * reach);
        // The outline below is already in image pixels, so the painter must not transform it a
        // second time.
        painter.setTransform(QTransform());
        // Drawn before the card, which then covers all but a sliver 0.15 to 0.5 mm wide on the
        // sides the shadow falls to.
        QPolygonF outline = place.map(QPolygonF(rect));
        outline.translate(offset);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, std::uniform_int_distribution<int>(25, 90)(random)));
        painter.drawPolygon(outline);
    }
    painter.setTransform(place);
    painter.drawImage(QPointF(0, 0), face);
    if (lightBehind) {
        // The cut edge itself: a faint line a shade darker than the paper.
        painter.setPen(QPen(QColor(0, 0, 0, std::uniform_int_distribution<int>(8, 40)(random)), 1.0));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inwards puts the one-pixel line on the card's outermost pixels instead of
        // half on the lid.
        painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.setTransform(QTransform());
}

QPointF CentreOf(const QImage& face, const QTransform& place)
{
    return place.map(QPointF(face.width() / 2.0, face.height() / 2.0));
}

} // namespace

// Puts one card in the middle of an image just large enough for it at its angle, plus a margin.
// Size and resolution follow from variant.Dpi, so a millimetre of card is Dpi / 25.4 pixels.
TGeneratedImage ScanImage(const TCardContent& card, const TScanVariant& variant, std::uint32_t seed)
{
    // The constant gives the placing a stream of its own; with the plain seed it would repeat the
    // very draws RenderCard makes for the card.
    std::mt19937 random(seed ^ 0x5ca9u);
    const double pxPerMm = variant.Dpi / 25.4;
    const QImage face = RenderCard(card, pxPerMm, seed);
    // The lid behind the card, and a margin round the card as a scan of the
    // glass's corner gives.
    const double radians = variant.AngleDeg * 3.14159265358979 / 180;
    const double w = face.width(), h = face.height();
    // The width of the turned card's bounding box: at 0 degrees it is w, at 90 degrees h. Absolute
    // values make it hold for negative angles and those past 90.
    const double boundW = std::abs(w * std::cos(radians)) + std::abs(h * std::sin(radians));
    const double boundH = std::abs(w * std::sin(radians)) + std::abs(h * std::cos(radians));
    const int margin = static_cast<int>(8 * pxPerMm);
    QImage image(static_cast<int>(boundW) + 2 * margin, static_cast<int>(boundH) + 2 * margin,
                 QImage::Format_RGB32);
    FillLid(image, variant.Lid, random);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    QTransform place;
    // The last call acts first: the card's middle goes to the origin, turns there and moves to the
    // image's centre. That is why `centre` can be returned as the card's centre at any angle.
    place.translate(centre.x(), centre.y());
    place.rotate(variant.AngleDeg);
    place.translate(-w / 2, -h / 2);
    PlaceCard(painter, face, place, variant.Lid != TLid::Dark, random);
    // Must come before Damage, which replaces the image the painter draws on.
    painter.end();
    Damage(image, random, variant.Noise, variant.BlurPx, variant.UnevenLight);
    if (variant.JpegQuality > 0)
        image = JpegRoundTrip(image, variant.JpegQuality);
    // Set at the very end because the steps before may have put a new image in place. 300 dpi
    // becomes 11811 dots per metre.
    image.setDotsPerMeterX(static_cast<int>(std::lround(variant.Dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(variant.Dpi / 0.0254)));
    // The number is reported as given, even for a card whose NumberPrinted is false, so a caller
    // has to look at the card's own flags to know what can be seen.
    return {image, {{card.Number, centre, card.Group}}};
}

// Lays several cards on an A4 glass of 210 by 297 mm. No layout takes more than four, and Row
// takes three; cards beyond that are neither drawn nor listed in the result.
TGeneratedImage SheetImage(const std::vector<TCardContent>& cards, const TSheetVariant& variant, std::uint32_t seed)
{
    std::mt19937 random(seed ^ 0x5ee7u);
    const double pxPerMm = variant.Dpi / 25.4;
    QImage image(static_cast<int>(210 * pxPerMm), static_cast<int>(297 * pxPerMm), QImage::Format_RGB32);
    FillLid(image, variant.Lid, random);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Where each card's centre goes, in mm on the glass, and its turn.
    std::vector<QPointF> centres;
    std::vector<double> turns;
    const std::size_t count = cards.size();
    switch (variant.Layout) {
    case TSheetLayout::Grid2x2:
        for (std::size_t i = 0; i < count && i < 4; ++i) {
            // Without overlap the fourth card's centre is at 155 and 222.5 mm, so its edges reach
            // 205 and 296.5, just within the glass. An overlap pulls the second column and row
            // back over the first.
            const double x = 5 + CardWidthMm / 2 + static_cast<double>(i % 2) * (CardWidthMm - variant.OverlapMm);
            const double y = 0.5 + CardHeightMm / 2 + static_cast<double>(i / 2) * (CardHeightMm - variant.OverlapMm);
            centres.emplace_back(x, y);
            turns.push_back(random() % 2 ? 180.0 : 0.0);
        }
        break;
    case TSheetLayout::Row: {
        // Two upright cards side by side, and cards turned a quarter below.
        const double top = Uniform(random, 1, 4);
        for (std::size_t i = 0; i < count && i < 4; ++i) {
            if (i < 2) {
                centres.emplace_back(5 + CardWidthMm / 2 + static_cast<double>(i) * (CardWidthMm - variant.OverlapMm),
                                     top + CardHeightMm / 2);
                turns.push_back(random() % 2 ? 180.0 : 0.0);
            } else {
                // A card on its side is 100 mm tall, so its centre lies half a card width below
                // the bottom of the upright pair, less the overlap.
                centres.emplace_back(105, top + CardHeightMm - variant.OverlapMm + CardWidthMm / 2);
                turns.push_back(random() % 2 ? 90.0 : 270.0);
                // Ends the loop, not just the switch: there is height for a single card below the
                // pair.
                break;
            }
        }
        break;
    }
    case TSheetLayout::Spaced:
        for (std::size_t i = 0; i < count && i < 4; ++i) {
            const double x = i % 2 ? Uniform(random, 154, 157) : Uniform(random, 53, 56);
            const double y = i / 2 ? Uniform(random, 221, 223) : Uniform(random, 76, 78);
            centres.emplace_back(x, y);
            turns.push_back(random() % 2 ? 180.0 : 0.0);
        }
        break;
    }
    TGeneratedImage result;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        // Each card gets a seed of its own, so equal contents still differ in paper, layout and
        // surroundings.
        const QImage face = RenderCard(cards[i], pxPerMm, seed + 31u * static_cast<std::uint32_t>(i));
        QTransform place;
        place.translate(centres[i].x() * pxPerMm, centres[i].y() * pxPerMm);
        place.rotate(turns[i] + Uniform(random, -variant.JitterDeg, variant.JitterDeg));
        place.translate(-face.width() / 2.0, -face.height() / 2.0);
        // Later cards are painted over earlier ones. A postcard's number ends 4 to 7 mm above its
        // edge, so an overlap of more than 4 mm can reach the number of an upright card above.
        PlaceCard(painter, face, place, variant.Lid != TLid::Dark, random);
        result.Cards.push_back({cards[i].Number, CentreOf(face, place), cards[i].Group});
    }
    painter.end();
    Damage(image, random, 2, 0.4, false);
    if (variant.JpegQuality > 0)
        image = JpegRoundTrip(image, variant.JpegQuality);
    image.setDotsPerMeterX(static_cast<int>(std::lround(variant.Dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(variant.Dpi / 0.0254)));
    result.Image = image;
    return result;
}

namespace {

// A table top to photograph the cards on: grain, checks, fabric, print.
void PaintTable(QImage& image, TTable table, std::mt19937& random)
{
    QPainter desk(&image);
    const int w = image.width(), h = image.height();
    const double unit = std::min(w, h) / 300.0;  // about a millimetre at the photo's scale
    switch (table) {
    case TTable::DarkWood:
    case TTable::LightWood: {
        const QColor base = table == TTable::DarkWood ? QColor(88, 56, 36) : QColor(196, 160, 118);
        desk.fillRect(image.rect(), base);
        // Grain: wavy lines of lighter and darker wood, planks' joints.
        for (double y = 0; y < h; y += unit * Uniform(random, 1.5, 4)) {
            // Used as a percentage from 78 to 122 in lighter(), where values below 100 darken.
            const int shade = static_cast<int>(Uniform(random, -22, 22));
            desk.setPen(QPen(base.lighter(100 + shade), unit * Uniform(random, 0.5, 2.0)));
            QPainterPath grain;
            grain.moveTo(0, y);
            const double phase = Uniform(random, 0, 6.28), amplitude = unit * Uniform(random, 0.5, 4);
            // About forty straight pieces across the width are enough to make the slow wave look
            // smooth.
            for (int x = 0; x <= w; x += w / 40)
                grain.lineTo(x, y + amplitude * std::sin(x / (unit * 40) + phase));
            desk.drawPath(grain);
        }
        const double plank = unit * Uniform(random, 90, 160);
        desk.setPen(QPen(base.darker(170), unit * 0.6));
        for (double y = Uniform(random, 0, plank); y < h; y += plank)
            desk.drawLine(QPointF(0, y), QPointF(w, y));
        break;
    }
    case TTable::Tablecloth: {
        const QColor a = QColor::fromHsv(static_cast<int>(random() % 360), 120, 220);
        const QColor b = QColor(238, 236, 230);
        const double square = unit * Uniform(random, 8, 20);
        desk.fillRect(image.rect(), b);
        // Squares whose column and row add up to an even number get the colour: column 2, row 3
        // keeps the pale ground.
        for (double y = 0; y < h; y += square)
            for (double x = 0; x < w; x += square)
                if ((static_cast<int>(x / square) + static_cast<int>(y / square)) % 2 == 0)
                    desk.fillRect(QRectF(x, y, square, square), a);
        break;
    }
    case TTable::Kotatsu: {
        // A quilted cover: a colour with soft blotches of its pattern.
        const QColor base = QColor::fromHsv(static_cast<int>(random() % 360), 90, 150);
        desk.fillRect(image.rect(), base);
        desk.setPen(Qt::NoPen);
        // The count is fixed while sizes follow the unit, so the pattern is about equally dense at
        // any resolution.
        for (int i = 0; i < 900; ++i) {
            desk.setBrush(base.lighter(static_cast<int>(Uniform(random, 70, 150))));
            const double r = unit * Uniform(random, 2, 14);
            desk.drawEllipse(QPointF(Uniform(random, 0, w), Uniform(random, 0, h)), r, r * Uniform(random, 0.5, 1.5));
        }
        break;
    }
    case TTable::Newspaper: {
        desk.fillRect(image.rect(), QColor(214, 210, 198));
        const QFont gothic = FontOfFile(GothicPath, false);
        const double size = unit * 3.2;
        // Columns of print: text as lines of small glyphs, headlines larger.
        for (double x = unit * 4; x < w; x += size * 1.25) {
            // Twelve characters take 12 * 1.08 = 12.96 sizes, so a step of 14 leaves about one
            // character's height between blocks.
            for (double y = unit * 4; y < h; y += size * 14) {
                QString line;
                for (int c = 0; c < 12; ++c)
                    line += QChar(0x4E00 + static_cast<int>(random() % 2000));
                // This painter has no scale, so the lengths passed here are pixels and not
                // millimetres.
                VerticalText(desk, gothic, line, x / 1.0, y, size, QColor(60, 58, 55));
            }
        }
        break;
    }
    case TTable::WhiteTable:
        desk.fillRect(image.rect(), QColor(232, 232, 228));
        break;
    }
}

// Light across a photo: a shadow over part of it and a glare spot.
void ShadowAndGlare(QImage& image, std::mt19937& random)
{
    QPainter light(&image);
    const double w = image.width(), h = image.height();
    // Runs from a point on the top edge to one on the bottom edge, so the shadow's border slants.
    // It is darkest at the top and gone halfway; beyond that the gradient goes on transparent.
    QLinearGradient shadow(QPointF(Uniform(random, 0, w), 0), QPointF(Uniform(random, 0, w), h));
    shadow.setColorAt(0, QColor(0, 0, 0, std::uniform_int_distribution<int>(40, 110)(random)));
    shadow.setColorAt(0.5, QColor(0, 0, 0, 0));
    light.fillRect(image.rect(), shadow);
    QRadialGradient glare(QPointF(Uniform(random, 0.2, 0.8) * w, Uniform(random, 0.2, 0.8) * h), 0.12 * w);
    glare.setColorAt(0, QColor(255, 255, 255, std::uniform_int_distribution<int>(40, 110)(random)));
    glare.setColorAt(1, QColor(255, 255, 255, 0));
    light.fillRect(image.rect(), glare);
}

} // namespace

// The empty string is for a value outside the enum. Without a default label, a compiler that
// checks switches can point out a new table that has no name here.
const char* TableName(TTable table)
{
    switch (table) {
    case TTable::DarkWood: return "dark wood";
    case TTable::LightWood: return "light wood";
    case TTable::Tablecloth: return "tablecloth";
    case TTable::Kotatsu: return "kotatsu cover";
    case TTable::Newspaper: return "newspaper";
    case TTable::WhiteTable: return "white table";
    }
    return "";
}

// Lays any number of cards in a grid on a desk or table, seen by a tilted camera. The order is
// background, cards with their shadows, light, damage and JPEG, so that the light falls on cards
// and table alike.
TGeneratedImage PhotoImage(const std::vector<TCardContent>& cards, const TPhotoVariant& variant,
                           std::uint32_t seed)
{
    std::mt19937 random(seed ^ 0x9407u);
    QImage image(variant.Width, variant.Height, QImage::Format_RGB32);
    if (variant.Textured) {
        PaintTable(image, variant.Table, random);
    } else {
        // A desk with a grain: dark wood or a light table top.
        QPainter desk(&image);
        const QColor base = variant.DarkDesk ? QColor(58, 42, 32) : QColor(196, 184, 160);
        desk.fillRect(image.rect(), base);
        for (int y = 0; y < image.height(); y += 6) {
            // A slow wave down the image, about 480 pixels long, with a little jitter per stripe;
            // the stripes vary by up to 10 percent in brightness.
            const int shade = static_cast<int>(10 * std::sin(y * 0.013 + Uniform(random, 0, 0.6)));
            desk.fillRect(QRect(0, y, image.width(), 6), base.lighter(100 + shade));
        }
    }
    const int count = static_cast<int>(cards.size());
    // Cards in rows on the table, upright or all turned a quarter, their
    // neighbours a gap apart or lying a little over them.
    const bool across = variant.Textured && random() % 2;
    // Cards turned any way (the plain desks) each take a square.
    const double cardW = !variant.Textured ? CardHeightMm * 1.1 : across ? CardHeightMm : CardWidthMm;
    const double cardH = !variant.Textured ? CardHeightMm * 1.1 : across ? CardWidthMm : CardHeightMm;
    // An overlap is a negative gap, so the same sums serve cards lying apart and cards lying over
    // each other; a negative OverlapMm spreads them.
    const double gapMm = variant.Textured ? -variant.OverlapMm : 0.0;
    int columns = 1;
    // Adds columns until the grid is at least as wide in proportion as the photo. Four upright
    // cards in 3000 by 4000 pixels: two columns give 1.6 million against 1.776 million, too
    // narrow, and three give 3.6 million, so it stops at three.
    while (columns * columns * cardW * variant.Height < count * cardH * variant.Width * 1.0 && columns < count)
        ++columns;
    // Rounds up, so a last row that isn't full still counts: four cards in three columns make two
    // rows.
    const int rows = (count + columns - 1) / columns;
    const double tableW = columns * cardW + (columns - 1) * gapMm, tableH = rows * cardH + (rows - 1) * gapMm;
    // The tighter direction decides, so the whole grid fits in nine tenths of the photo before the
    // tilt.
    const double pxPerMm = std::min(variant.Width * 0.9 / tableW, variant.Height * 0.9 / tableH);
    // A tilt of zero or less means one is chosen at random, which also takes a draw that a given
    // tilt doesn't.
    const double tilted = variant.TiltDeg > 0 ? variant.TiltDeg : Uniform(random, 6, 16);
    // The camera tilted from straight down: the far edge smaller.
    const double shrink = std::tan(tilted * 3.14159265358979 / 180) * 0.32;
    const double shift = Uniform(random, -0.05, 0.05) * variant.Width;
    QPolygonF flat(QRectF(0, 0, variant.Width, variant.Height));
    // A polygon made from a rectangle repeats its first corner at the end, and quadToQuad accepts
    // exactly four points.
    flat.pop_back();
    QPolygonF seen;
    // The corners go in the same order as in `flat`: top left, top right, bottom right, bottom
    // left. Another order would twist the picture.
    seen << QPointF(variant.Width * shrink + shift, variant.Height * 0.03)
         << QPointF(variant.Width * (1 - shrink) + shift, variant.Height * 0.03)
         << QPointF(variant.Width, variant.Height) << QPointF(0, variant.Height);
    QTransform camera;
    QTransform::quadToQuad(flat, seen, camera);
    TGeneratedImage result;
    // The background's painter has ended by now, in PaintTable or at the close of the else block;
    // an image takes only one active painter at a time.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const double left = (variant.Width - tableW * pxPerMm) / 2, top = (variant.Height - tableH * pxPerMm) / 2;
    // Degrees of random turn either way: little for cards that lie close or overlap, more where
    // there is room.
    const double jitter = variant.Textured ? (gapMm < 3 ? 2.0 : 8.0) : 12.0;
    const double light = Uniform(random, 0, 6.283);
    const QPointF shadowShift(std::cos(light) * pxPerMm * Uniform(random, 0.6, 2.5),
                              std::sin(light) * pxPerMm * Uniform(random, 0.6, 2.5));
    const int shadowAlpha = std::uniform_int_distribution<int>(30, 110)(random);
    for (int i = 0; i < count; ++i) {
        // Drawn 1.3 times finer than needed and shrunk again in `place`, so that turning and
        // perspective have detail to sample from.
        const QImage face = RenderCard(cards[static_cast<std::size_t>(i)], pxPerMm * 1.3, seed + 17u * i);
        // Cells are filled row by row: with three columns, card 4 falls in column 1 of row 1, both
        // counted from zero.
        const double cx = left + pxPerMm * ((i % columns) * (cardW + gapMm) + cardW / 2);
        const double cy = top + pxPerMm * ((i / columns) * (cardH + gapMm) + cardH / 2);
        const double angle = variant.Textured ? (across ? 90.0 : 0.0) + 180.0 * (random() % 2)
                                              : 90.0 * (random() % 4);
        QTransform place;
        place.translate(cx + Uniform(random, -0.02, 0.02) * gapMm * pxPerMm,
                        cy + Uniform(random, -0.02, 0.02) * gapMm * pxPerMm);
        place.rotate(angle + Uniform(random, -jitter, jitter));
        place.scale(1 / 1.3, 1 / 1.3);
        place.translate(-face.width() / 2.0, -face.height() / 2.0);
        // Qt applies the left factor first: the card is laid flat on the table, and only then does
        // the camera's perspective bend it.
        const QTransform whole = place * camera;
        if (variant.Shadows) {
            // The card's soft shadow on the table and on the cards below it,
            // the light from one side of the room for the whole photo.
            const QPolygonF outline = whole.map(QPolygonF(QRectF(0, 0, face.width(), face.height())));
            painter.setTransform(QTransform());
            painter.setPen(Qt::NoPen);
            // Three faint layers, each grown a little and shifted further than the one inside it,
            // so the shadow thins out in steps towards its edge.
            for (int ring = 3; ring >= 1; --ring) {
                painter.setBrush(QColor(0, 0, 0, shadowAlpha / 3));
                QPolygonF shade = outline;
                const QPointF middle = shade.boundingRect().center();
                const double grow = 1 + ring * 0.004;
                for (QPointF& p : shade)
                    p = middle + (p - middle) * grow;
                shade.translate(shadowShift * (ring / 3.0));
                painter.drawPolygon(shade);
            }
        }
        painter.setTransform(whole);
        painter.drawImage(QPointF(0, 0), face);
        // The centre goes through the camera as well, since perspective moves it away from the
        // flat cx and cy.
        result.Cards.push_back({cards[static_cast<std::size_t>(i)].Number,
                                whole.map(QPointF(face.width() / 2.0, face.height() / 2.0)),
                                cards[static_cast<std::size_t>(i)].Group});
    }
    painter.end();
    // Has to wait for painter.end(), because it opens a painter of its own on the same image.
    if (variant.Textured)
        ShadowAndGlare(image, random);
    Damage(image, random, 4, 0.7, true);
    if (variant.JpegQuality > 0)
        image = JpegRoundTrip(image, variant.JpegQuality);
    // Unlike the scans, a photo is given no resolution here, as its scale comes from fitting the
    // cards.
    result.Image = image;
    return result;
}
