/*
 * Paints a two-pixel etched line, dark over light, along the widget's top edge, and accepts mouse
 * moves so that they don't pass on to the parent.
 */
#include "qt/TopLineBevel.h"

#include <QMouseEvent>
#include <QPainter>

TTopLineBevel::TTopLineBevel(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void TTopLineBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}

void TTopLineBevel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
