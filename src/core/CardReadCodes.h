#pragma once
// What the card reader reports of a card, as codes: its status, why it
// needs a look, and how its image was damaged. The reader and its command
// line give these, and their keys travel in tavinko-scan's lines; the
// application layer words them.

#include <optional>
#include <string_view>

enum class TCardStatus {
    Read,      // both readers agree and the layout holds
    Check,     // a number was found but needs a look
    NotFound,  // no number found
};

// Why a card needs a look.
enum class TCheckReason {
    None,
    ReadsDisagree,   // the two readers gave different numbers
    Unsure,          // a reader was unsure of a digit
    NoGroupLabel,    // no 組 label on the number's line
    MarkOnNumber,    // something else touches or crosses the digits
    BothEnds,        // a number-like line at both ends of the card
    NoNumber,        // no number found at either end
    OtherOnLine,     // another number or text on the number's line
    NotPostcard,     // no postal-code boxes: a card-sized paper of another kind
    CannotSplit,     // cards run together that could not be parted: never read as one
};

// An image read only in part.
enum class TImageDamage { None, Truncated, Corrupt };

// The words for scripts ("read", "unsure", "truncated"); None's is empty.
// Each OfKey takes back only its own words.
std::string_view CardStatusKey(TCardStatus status);
std::optional<TCardStatus> CardStatusOfKey(std::string_view key);
std::string_view CheckReasonKey(TCheckReason reason);
std::optional<TCheckReason> CheckReasonOfKey(std::string_view key);
std::string_view ImageDamageKey(TImageDamage damage);
std::optional<TImageDamage> ImageDamageOfKey(std::string_view key);
