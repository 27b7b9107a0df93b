#pragma once
// What a screen reader says after a check. Qt 6.4 has no announcement, and
// Orca does not speak a changed description: the result is an accessible
// notification (AT-SPI's role "notification"), which shows itself anew with
// each result; a screen reader speaks a notification when it is shown. It
// takes no room in the window.

#include <QString>
#include <QWidget>

class TSpokenResult final : public QWidget {
    Q_OBJECT

public:
    explicit TSpokenResult(QWidget* parent);

    // Said at once; empty: nothing said, and the last result is gone.
    void Say(const QString& text);
    const QString& Text() const { return Said; }

private:
    QString Said;
};
