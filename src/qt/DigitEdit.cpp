#include "qt/DigitEdit.h"

#include "app/HostSeam.h"
#include "qt/Cp932Text.h"
#include "core/NumberEntry.h"

#include <QKeyEvent>

std::optional<char> TypedCharacter(const QKeyEvent& event)
{
    const int key = event.key();
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return std::nullopt;
    if (ctrl && !alt) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<char>(key - Qt::Key_A + 1);
        switch (key) {
        case Qt::Key_BracketLeft: return '\x1b';
        case Qt::Key_Backslash: return '\x1c';
        case Qt::Key_BracketRight: return '\x1d';
        case Qt::Key_Backspace: return '\x7f';
        case Qt::Key_Return:
        case Qt::Key_Enter: return '\n';
        default: return std::nullopt;
        }
    }
    const QString text = event.text();
    // Alt with a character goes to the menu (WM_SYSCHAR), never into the field.
    if (alt && !ctrl)
        return text.isEmpty() ? std::nullopt : std::optional<char>('\0');
    switch (key) {
    case Qt::Key_Backspace: return '\b';
    case Qt::Key_Escape: return '\x1b';
    case Qt::Key_Return:
    case Qt::Key_Enter: return '\r';
    default: break;
    }
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7f)
        return std::nullopt;
    const qsizetype width = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    // A full-width digit is typed as its ASCII digit, which the field then takes.
    const std::string bytes = FoldFullWidthDigits(ToCp932Lossy(QStringView(text).first(width)));
    return bytes.empty() ? std::optional<char>('\0') : std::optional<char>(bytes.front());
}

TCp932LimitValidator::TCp932LimitValidator(QLineEdit& field, std::size_t maxBytes)
    : QValidator(&field), Field(field), MaxBytes(maxBytes), Previous(field.text())
{
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { Previous = text; });
}

QValidator::State TCp932LimitValidator::validate(QString& input, int& pos) const
{
    // setText clears the undo history before it validates: a text from the
    // program, or an undo back to it, stays whole.
    if (!Field.isUndoAvailable() || input == Previous)
        return Acceptable;
    // The caret stands behind what was inserted; what follows it is the old tail.
    const qsizetype end = pos;
    const qsizetype tail = input.size() - end;
    qsizetype start = 0;
    const qsizetype headLimit = std::min(end, Previous.size() - tail);
    while (start < headLimit && input.at(start) == Previous.at(start))
        ++start;
    const QString inserted = input.sliced(start, end - start);
    if (inserted.isEmpty())
        return Acceptable;  // only deleted
    const QString head = input.first(start);
    const QString rest = input.sliced(end);
    const std::size_t kept = Cp932Length(head) + Cp932Length(rest);
    if (inserted.size() > 1 && TakenElsewhere && TakenElsewhere(ToCp932Lossy(inserted)))
        return Invalid;
    const TPastedDigits pasted = PasteDigits(ToCp932Lossy(inserted), MaxBytes > kept ? MaxBytes - kept : 0);
    // One digit typed at the limit is refused as a full field refuses it, without a sound.
    const bool typedAtLimit = pasted.Digits.empty() && inserted.size() == 1
                              && FoldFullWidthDigits(ToCp932Lossy(inserted)).find_first_not_of("0123456789") == std::string::npos;
    if (pasted.Beep && !typedAtLimit && Refused)
        Refused();
    if (pasted.Digits.empty())
        return Invalid;  // nothing goes in: the field refuses the change as a whole
    input = head + QString::fromLatin1(pasted.Digits) + rest;
    pos = static_cast<int>(head.size() + static_cast<qsizetype>(pasted.Digits.size()));
    return Acceptable;
}

TDigitEdit::TDigitEdit(std::size_t maxBytes, TFocusOut focusOut, QWidget* parent)
    : QLineEdit(parent), FocusOut(focusOut)
{
    Limit = new TCp932LimitValidator(*this, maxBytes);
    setValidator(Limit);
    // No input method: kana-kanji conversion never delivers text here.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TDigitEdit::SetPasteTaker(std::function<bool(const std::string&)> taker)
{
    Limit->TakenElsewhere = std::move(taker);
}

void TDigitEdit::SetRefusalSound(std::function<void()> sound)
{
    Limit->Refused = std::move(sound);
}

void TDigitEdit::SetCp932Text(const std::string& bytes)
{
    setText(FromCp932(bytes));
}

TFieldText TDigitEdit::Cp932Text() const
{
    const QString shown = text();
    if (std::optional<std::string> exact = ToCp932(shown))
        return {std::move(*exact), true};
    return {ToCp932Lossy(shown), false, FirstCharacterWithoutCp932Of(shown.toStdString())};
}

void TDigitEdit::focusOutEvent(QFocusEvent* event)
{
    const int start = selectionStart();
    const int length = selectionLength();
    const int caret = cursorPosition();
    QLineEdit::focusOutEvent(event);
    if (FocusOut == TFocusOut::KeepSelection && length > 0) {
        // Put it back as it was, the caret at the same end.
        if (caret == start)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
}
