#pragma once
// The ten digit fields of the main window: what Windows' edit fields do and
// QLineEdit does not, kept in one place.

#include <QLineEdit>
#include <QValidator>

#include <cstddef>
#include <optional>

class QKeyEvent;

// The character code that Windows would deliver to an edit field for this
// key press (a signed byte of CP932, as the key filter wants it), or none for
// keys that deliver no character there: arrows, Home, End, Delete (X11 gives
// it the text "\x7f"), function keys, Tab (it moves the focus). Ctrl+letter
// is the letter's control code whatever text the platform attaches.
std::optional<char> TypedCharacter(const QKeyEvent& event);

// Typing and pasting never make the field longer than its limit in CP932
// bytes: an over-long paste is cut to fit, a digit at the limit is refused.
// Text the program sets stays whole (a 90411 in a 3-digit field, say); so the
// limit is not QLineEdit's maxLength, which would cut setText too.
class TCp932LimitValidator final : public QValidator {
public:
    TCp932LimitValidator(QLineEdit& field, std::size_t maxBytes);
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit& Field;
    std::size_t MaxBytes;
    QString Previous;  // the text before the change being validated
};

class TDigitEdit final : public QLineEdit {
public:
    TDigitEdit(std::size_t maxBytes, QWidget* parent);

protected:
    // A Windows edit field keeps its selection while another control has the
    // focus; after a check the whole entry stays selected, so that a keypad
    // digit replaces it.
    void focusOutEvent(QFocusEvent* event) override;
};
