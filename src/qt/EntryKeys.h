#pragma once
// The keyboard of the entry beyond its own focus: digits, Backspace and
// Delete typed while a keypad button or the check button has the focus go
// to the entry as if typed there, and Ctrl+A in the entry selects all of it.

#include <QObject>

#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

class TEntryKeys final : public QObject {
public:
    // Watches the entry and each of `buttons`; owned by `parent`.
    TEntryKeys(QLineEdit& entry, const std::vector<QWidget*>& buttons, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ForButton(const QKeyEvent& key);

    QLineEdit& Entry;
};
