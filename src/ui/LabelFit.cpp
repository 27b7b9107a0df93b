/*
 * Narrows the font of a label whose text would reach a right limit, one percent at a time,
 * stopping at 70 even if still too wide.
 */
#include "LabelFit.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

void FitBefore(QLabel& label, int right)
{
    QFont font = label.font();
    for (int stretch = 100; stretch >= 70; --stretch) {
        font.setStretch(stretch);
        if (label.x() + std::ceil(QFontMetricsF(font).horizontalAdvance(label.text())) < right)
            break;
    }
    if (font.stretch() == 100)
        return;
    label.setFont(font);
    label.adjustSize();
}
