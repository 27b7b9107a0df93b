#include "qt/LabelFit.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

bool FitBefore(QLabel& label, int right)
{
    const int room = right - label.x() - 1;  // the free pixel stays
    QFont font = label.font();
    const qreal width = QFontMetricsF(font).horizontalAdvance(label.text());
    if (std::ceil(width) <= room || room <= 0)
        return false;
    // Each stretch is a font engine of its own: start at the one that should
    // fit, and step down only while rounding says it does not.
    for (int stretch = static_cast<int>(100 * room / width); stretch >= 50; --stretch) {
        font.setStretch(stretch);
        if (std::ceil(QFontMetricsF(font).horizontalAdvance(label.text())) <= room)
            break;
    }
    label.setFont(font);
    label.adjustSize();
    return true;
}
