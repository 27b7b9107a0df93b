#include "qt/EntryKeys.h"

#include "qt/DigitEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TEntryKeys::TEntryKeys(QLineEdit& entry, const std::vector<QWidget*>& buttons, QObject* parent)
    : QObject(parent), Entry(entry)
{
    // Installed after the window's own filter, so it sees the entry's keys first.
    entry.installEventFilter(this);
    for (QWidget* button : buttons)
        button->installEventFilter(this);
}

bool TEntryKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (watched != &Entry)
        return ForButton(key);
    if (key.matches(QKeySequence::SelectAll)) {
        Entry.selectAll();
        return true;
    }
    return false;
}

bool TEntryKeys::ForButton(const QKeyEvent& key)
{
    const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const std::optional<char> typed = TypedCharacter(key);
    const bool digit = typed && *typed >= '0' && *typed <= '9';
    if (!plain || !(digit || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete))
        return false;
    // The entry kept its selection while the button had the focus: a digit replaces it.
    Entry.setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    QApplication::sendEvent(&Entry, &copy);
    return true;
}
