#pragma once
// A bevel drawn as one etched line along its top edge.

#include <QWidget>

class TTopLineBevel final : public QWidget {
public:
    // Tracks the mouse and keeps its moves to itself, so that a look that a
    // neighbour set on hover stays as it is while the pointer is over the bevel.
    explicit TTopLineBevel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
