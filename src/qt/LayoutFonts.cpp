/*
 * Builds the fonts by family and pixel height, which screen DPI does not scale.
 */
#include "qt/LayoutFonts.h"

#include <QString>
#include <QStringList>

QFont LayoutFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont DigitFieldFont(int pixels, bool bold)
{
    QFont font = LayoutFont(pixels, bold);
    // Families are tried in order: the layout's face is the last resort.
    font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("IPAGothic"), font.family()});
    return font;
}
