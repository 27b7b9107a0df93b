// Writes the reader's known digit shapes as C++: each digit of the faces the
// reader is tuned on, at the sizes of real cards, sharp and as a coarse scan
// shows it, through the same cutting and scaling the reader applies.
//   tavinko_make_digit_shapes OUTPUT.cpp
#include "CardGenerator.h"
#include "scan/DigitShapes.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <opencv2/imgproc.hpp>

#include <cstdio>

namespace {

// The digit's ink as the reader cuts it: Otsu's threshold, the largest mark.
cv::Mat InkOf(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat view(grey.height(), grey.width(), CV_8U, const_cast<uchar*>(grey.constBits()),
                       static_cast<std::size_t>(grey.bytesPerLine()));
    cv::Mat ink;
    cv::threshold(view, ink, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(ink, labels, stats, centroids, 8, CV_32S);
    int largest = 1;
    for (int i = 2; i < count; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) > stats.at<int>(largest, cv::CC_STAT_AREA))
            largest = i;
    const cv::Rect box(stats.at<int>(largest, cv::CC_STAT_LEFT), stats.at<int>(largest, cv::CC_STAT_TOP),
                       stats.at<int>(largest, cv::CC_STAT_WIDTH), stats.at<int>(largest, cv::CC_STAT_HEIGHT));
    cv::Mat mask = (labels(box) == largest);
    return mask.clone();
}

// The digit `heightPx` tall drawn at `sourcePxPerMm` and brought to the
// reader's 10 pixels a millimetre, as the reader's warp does.
QImage Digit(const QFont& font, int digit, double heightMm, double sourcePxPerMm)
{
    QPainterPath path;
    path.addText(0, 0, font, QString::number(digit));
    const QRectF ink = path.boundingRect();
    const double scale = heightMm * sourcePxPerMm / ink.height();
    const int side = static_cast<int>(heightMm * sourcePxPerMm * 2.2) + 8;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(side / 2.0, side / 2.0);
    painter.scale(scale, scale);
    painter.translate(-ink.center());
    painter.fillPath(path, Qt::black);
    painter.end();
    const double up = 10.0 / sourcePxPerMm;
    return image.scaled(image.size() * up, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavinko_make_digit_shapes OUTPUT.cpp\n");
        return 2;
    }
    QByteArray out = "// Made by tavinko_make_digit_shapes from the faces the reader is tuned on.\n"
                     "#include \"scan/DigitShapes.h\"\n\nconst std::vector<TKnownShape> KnownDigitShapes{\n";
    for (int f = 0; f < CardFaceCount; ++f) {
        const auto face = static_cast<TCardFace>(f);
        if (!IsTuningFace(face))
            continue;
        const QFont font = CardFaceFont(face);
        for (const double heightMm : {3.0, 3.6, 4.2})
            for (const double sourcePxPerMm : {10.0, 4.0, 3.0})
                for (int digit = 0; digit < 10; ++digit) {
                    const std::array<float, ShapeLength> shape = DigitShape(InkOf(Digit(font, digit, heightMm, sourcePxPerMm)));
                    out += "    {" + QByteArray::number(digit) + ", {";
                    for (const float cell : shape)
                        out += QByteArray::number(static_cast<int>(cell * 255 + 0.5)) + ",";
                    out += "}},\n";
                }
    }
    out += "};\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    return 0;
}
