#pragma once
// The ten digit fields of the main window: what Windows' edit fields do and
// QLineEdit does not, kept in one place.

#include "app/MainView.h"

#include <QLineEdit>
#include <QValidator>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QKeyEvent;

// The character code that Windows would deliver to an edit field for this
// key press (a signed byte of CP932, as the key filter wants it), or none for
// keys that deliver no character there: arrows, Home, End, Delete (X11 gives
// it the text "\x7f"), function keys, Tab (it moves the focus). Ctrl+letter
// is the letter's control code whatever text the platform attaches. A
// full-width digit is its ASCII digit: the field takes it as one.
std::optional<char> TypedCharacter(const QKeyEvent& event);

// What typing and pasting may put into a digit field: ASCII digits, a
// full-width digit turned into its ASCII digit, never more than the field's
// limit in CP932 bytes. A paste keeps its digits (see PasteDigits): it loses
// blanks at its ends silently, other characters and one that does not fit
// with the refusal sound; a digit typed at the limit is refused silently.
// Text the program sets stays whole (a 90411 in a 3-digit field, say); so the
// limit is not QLineEdit's maxLength, which would cut setText too.
class TCp932LimitValidator final : public QValidator {
public:
    TCp932LimitValidator(QLineEdit& field, std::size_t maxBytes);
    State validate(QString& input, int& pos) const override;

    std::function<void()> Refused;  // the refusal sound; may be empty
    // A paste of more than one character (CP932) that someone else takes
    // instead (true): the field takes none of it, silently. May be empty.
    std::function<bool(const std::string&)> TakenElsewhere;

private:
    QLineEdit& Field;
    std::size_t MaxBytes;
    QString Previous;  // the text before the change being validated
};

// A field that takes digits. The bytes the program gave it are the
// application layer's to keep (TShownTable): the field only shows them.
class TDigitEdit final : public QLineEdit {
public:
    // A Windows edit field keeps its selection while another control has the
    // focus; only the entry needs that (after a check the whole entry stays
    // selected, so that a keypad digit replaces it). Every other field drops
    // it, or its highlight would hide the check colours.
    enum class TFocusOut { DropSelection, KeepSelection };

    TDigitEdit(std::size_t maxBytes, TFocusOut focusOut, QWidget* parent);

    // What sounds when a paste loses characters or does not fit.
    void SetRefusalSound(std::function<void()> sound);
    // What takes a paste away from the field (see TCp932LimitValidator).
    void SetPasteTaker(std::function<bool(const std::string&)> taker);

    // The program's text, as CP932 bytes.
    void SetCp932Text(const std::string& bytes);
    // The text shown in CP932, as the application layer takes a report of it.
    TFieldText Cp932Text() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    TCp932LimitValidator* Limit = nullptr;
    TFocusOut FocusOut;
};
