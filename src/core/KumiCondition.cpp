/*
 * Reads 組 text into a normal ASCII form, judges a card's 組 against a prize's condition, and words
 * the outcome in CP932. ParseKumi is the base: ParseCardNumber uses it for the text up to the 組
 * character, ParseKumiConditionCell for parts of a cell, and IsValidKumiCondition to test that a
 * stored 組 is already in that form. LetterOf and DigitsOf rely on the form, as they look for a
 * half-width capital at the front only. KumiFit gives the fit that MarkUnderKumi combines with the
 * mark of the digits. The functions share constants but no changing state.
 */
#include "core/KumiCondition.h"

#include <algorithm>

namespace {

// Written as byte escapes, so the texts stay CP932 whatever encoding the compiler assumes for the
// source.
constexpr std::string_view KumiWord = "\x91\x67";                // 組
constexpr std::string_view Wa = "\x82\xCD";                      // は
constexpr std::string_view Nomi = "\x82\xCC\x82\xDD";            // のみ
constexpr std::string_view ThisCardIs = "\x81\x69\x82\xB1\x82\xCC\x82\xCD\x82\xAA\x82\xAB\x82\xCD\x20";  // （このはがきは 
constexpr std::string_view Close = "\x81\x6A";                   // ）
constexpr std::string_view Open = "\x81\x69";                    // （
constexpr std::string_view PleaseCheckKumi =
    "\x91\x67\x82\xF0\x8A\x6D\x82\xA9\x82\xDF\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2";  // 組を確かめてください
constexpr std::string_view AndEndsIn = "\x82\xC5\x96\x96\x94\xF6\x82\xAA\x20";        // で末尾が 
constexpr std::string_view EndsIn = "\x96\x96\x94\xF6\x82\xAA\x20";                   // 末尾が 
constexpr std::string_view OfKumiOnly = "\x20\x82\xCC\x91\x67\x82\xCC\x82\xDD";       //  の組のみ
constexpr std::string_view Dot = "\x81\x45";                                           // ・

std::string_view LetterOf(std::string_view kumi)
{
    return !kumi.empty() && kumi[0] >= 'A' && kumi[0] <= 'Z' ? kumi.substr(0, 1) : std::string_view();
}

// Cuts off what LetterOf found: "C08" gives "08", "12" stays whole and "C" gives an empty text.
std::string_view DigitsOf(std::string_view kumi)
{
    return kumi.substr(LetterOf(kumi).size());
}

// The same 組 when letter and number agree: "C8" is "C08".
bool SameKumi(std::string_view a, std::string_view b)
{
    // Leading zeros go, but zeros alone leave one: "00" becomes "0", while no digits stay empty.
    // So "C0" equals "C00" but not the bare "C".
    auto number = [](std::string_view digits) {
        const std::size_t first = digits.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view(digits.empty() ? "" : "0") : digits.substr(first);
    };
    return LetterOf(a) == LetterOf(b) && number(DigitsOf(a)) == number(DigitsOf(b));
}

// "C組のみ", "A組・C組で末尾が 3 の組のみ", "B1246組のみ".
std::string ConditionText(const TKumiCondition& condition, std::size_t index)
{
    // A 組 listed for this number replaces the letters and the ending, the same precedence as in
    // KumiFit, so the text names the rule that decides.
    if (index < condition.PerNumber.size() && !condition.PerNumber[index].empty())
        return KumiText(condition.PerNumber[index]) + std::string(Nomi);
    std::string text;
    for (const char letter : condition.Letters) {
        if (!text.empty())
            text += Dot;
        text += KumiText(std::string(1, letter));
    }
    if (condition.LastDigit < 0)
        return text + std::string(Nomi);
    // AndEndsIn starts with a particle that needs letters before it; without letters the text
    // opens with EndsIn, as in "末尾が 3 の組のみ".
    text += std::string(text.empty() ? EndsIn : AndEndsIn);
    return text + static_cast<char>('0' + condition.LastDigit) + std::string(OfKumiOnly);
}

}  // namespace

bool TKumiCondition::IsAny() const
{
    return Letters.empty() && LastDigit < 0
           && std::all_of(PerNumber.begin(), PerNumber.end(), [](const std::string& k) { return k.empty(); });
}

std::optional<std::string> ParseKumi(std::string_view cp932)
{
    std::string kumi;
    std::size_t i = 0;
    auto blanks = [&] {
        while (i < cp932.size()) {
            if (cp932[i] == ' ' || cp932[i] == '\t')
                ++i;
            else if (cp932.substr(i, 2) == "\x81\x40")  // 　
                i += 2;
            else
                break;
        }
    };
    // One character as ASCII: full-width digits (82 4F-58) and letters (82 60-79, 82 81-9A) fold.
    auto next = [&]() -> char {
        if (i >= cp932.size())
            return 0;
        const auto b = static_cast<unsigned char>(cp932[i]);
        if (b < 0x80) {
            ++i;
            return static_cast<char>(b >= 'a' && b <= 'z' ? b - 0x20 : b);
        }
        if (b == 0x82 && i + 1 < cp932.size()) {
            const auto t = static_cast<unsigned char>(cp932[i + 1]);
            char c = 0;
            if (t >= 0x4F && t <= 0x58)
                c = static_cast<char>('0' + (t - 0x4F));
            else if (t >= 0x60 && t <= 0x79)
                c = static_cast<char>('A' + (t - 0x60));
            else if (t >= 0x81 && t <= 0x9A)
                c = static_cast<char>('A' + (t - 0x81));
            // The full-width Ｃ is 82 62, so 'A' + (62 - 60) gives C. A pair outside the three
            // ranges leaves c at 0 and i where it was.
            if (c != 0) {
                i += 2;
                return c;
            }
        }
        return 0;
    };
    blanks();
    std::size_t mark = i;
    if (const char c = next(); c >= 'A' && c <= 'Z') {
        kumi += c;
        blanks();
    } else {
        // next() has already moved past what it read, so a character that is no letter is handed
        // back: the 1 of "12" belongs to the digit loop.
        i = mark;
    }
    // Blanks are not skipped between digits, so "1 2" stops after the 1 and fails the end test
    // below. Leading zeros are kept; SameKumi evens them out.
    for (;;) {
        mark = i;
        const char c = next();
        if (c < '0' || c > '9') {
            i = mark;
            break;
        }
        kumi += c;
    }
    blanks();
    if (cp932.substr(i, KumiWord.size()) == KumiWord)
        i += KumiWord.size();
    blanks();
    // Text left over, a 組 character alone, or more than MaxKumiDigits digits make it no 組. A
    // letter without digits, such as "C", passes.
    if (i != cp932.size() || kumi.empty() || DigitsOf(kumi).size() > MaxKumiDigits)
        return std::nullopt;
    return kumi;
}

std::optional<TCardNumber> ParseCardNumber(std::string_view cp932)
{
    // The 組 ends at its 組 character, found by characters: a trail byte may be 67 too.
    std::size_t digitsFrom = 0;
    for (std::size_t i = 0; i < cp932.size();) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        const std::size_t length = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
        if (cp932.substr(i, KumiWord.size()) == KumiWord) {
            digitsFrom = i + KumiWord.size();
            break;
        }
        i += length;
    }
    TCardNumber number;
    // A 組 character found puts digitsFrom at 2 or more, so 0 means there was none. The slice
    // includes that character, which ParseKumi accepts at the end; with nothing before it, the
    // whole card number is refused.
    if (digitsFrom > 0) {
        number.Group = ParseKumi(cp932.substr(0, digitsFrom));
        if (!number.Group)
            return std::nullopt;
    }
    // Unlike in a 組, blanks between the digits are skipped: "455 756" reads as 455756. A letter or
    // a second 組 character refuses the text.
    for (std::size_t i = digitsFrom; i < cp932.size();) {
        const char c = cp932[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c >= '0' && c <= '9') {
            number.Digits += c;
            ++i;
        } else if (cp932.substr(i, 2) == "\x81\x40") {  // 　
            i += 2;
        } else if (c == '\x82' && i + 1 < cp932.size() && cp932[i + 1] >= '\x4F' && cp932[i + 1] <= '\x58') {
            number.Digits += static_cast<char>('0' + (cp932[i + 1] - '\x4F'));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    if (number.Digits.empty() || number.Digits.size() > MaxCardDigits)
        return std::nullopt;
    return number;
}

std::string KumiText(std::string_view kumi)
{
    return std::string(kumi) + std::string(KumiWord);
}

std::string CardNumberShown(const TCardNumber& number)
{
    return number.Group ? KumiText(*number.Group) + ' ' + number.Digits : number.Digits;
}

namespace {

constexpr std::string_view EndingWord = "\x96\x96\x94\xF6";  // 末尾
constexpr std::string_view AnyKumiMark = "\x81\x7C";       // －
constexpr std::string_view CellComma = "\x81\x41";         // 、

// The parts of a cell, parted by blanks and commas, as byte ranges.
std::vector<std::string_view> CellParts(std::string_view cp932)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    std::size_t i = 0;
    const auto cut = [&](std::size_t end) {
        // Neighbouring separators, or one at either end, leave start equal to end and so give no
        // empty part.
        if (end > start)
            parts.push_back(cp932.substr(start, end - start));
    };
    while (i < cp932.size()) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const std::string_view two = cp932.substr(i, 2);
        // Double-byte separators are compared as pairs at a character's start: the trail byte of 、
        // (81 41) is an ASCII A when taken alone.
        const bool separator = (!lead && (b == ' ' || b == ',' || b == '\t'))
                               || (lead && (two == "\x81\x40" || two == "\x81\x41" || two == "\x81\x43" || two == "\x81\x45"));
        const std::size_t length = lead && i + 1 < cp932.size() ? 2 : 1;
        if (separator) {
            cut(i);
            start = i + length;
        }
        i += length;
    }
    cut(cp932.size());
    return parts;
}

// "末尾3", "末尾が３": the digit; none for any other part.
std::optional<int> EndingOf(std::string_view part)
{
    if (!part.starts_with(EndingWord))
        return std::nullopt;
    part.remove_prefix(EndingWord.size());
    if (part.starts_with("\x82\xAA"))  // が
        part.remove_prefix(2);
    // Exactly one digit may remain. "末尾12" gives none here, and since ParseKumi cannot read 末
    // either, the whole cell is refused.
    if (part.size() == 1 && part[0] >= '0' && part[0] <= '9')
        return part[0] - '0';
    if (part.size() == 2 && part[0] == '\x82' && part[1] >= '\x4F' && part[1] <= '\x58')
        return part[1] - '\x4F';
    return std::nullopt;
}

}  // namespace

std::string KumiConditionCell(const TKumiCondition& condition)
{
    std::vector<std::string> parts;
    for (const char letter : condition.Letters)
        parts.push_back(KumiText(std::string(1, letter)));
    if (condition.LastDigit >= 0)
        parts.push_back(std::string(EndingWord) + static_cast<char>('0' + condition.LastDigit));
    // Position ties a 組 to its number, so once one number has a 組 every entry is written, with －
    // for those open to any. A list of empty entries writes nothing.
    if (!std::all_of(condition.PerNumber.begin(), condition.PerNumber.end(), [](const std::string& k) { return k.empty(); }))
        for (const std::string& kumi : condition.PerNumber)
            parts.push_back(kumi.empty() ? std::string(AnyKumiMark) : KumiText(kumi));
    std::string cell;
    for (const std::string& part : parts)
        cell += (cell.empty() ? std::string() : std::string(CellComma)) + part;
    return cell;
}

std::optional<TKumiCondition> ParseKumiConditionCell(std::string_view cp932)
{
    TKumiCondition condition;
    for (const std::string_view part : CellParts(cp932)) {
        if (const std::optional<int> ending = EndingOf(part)) {
            if (condition.LastDigit >= 0)
                return std::nullopt;
            condition.LastDigit = *ending;
        } else if (part == AnyKumiMark || part == "-") {
            // The empty entry holds the number's place, so that the 組 after it stays with the
            // right number.
            condition.PerNumber.emplace_back();
        } else if (const std::optional<std::string> kumi = ParseKumi(part)) {
            // A bare letter is a condition for the whole row, while a 組 with digits belongs to the
            // next number: "C組、末尾3" gives Letters "C" and LastDigit 3, "B1246組、－" gives PerNumber
            // "B1246" and "". A repeated letter or a second ending refuses the cell.
            if (DigitsOf(*kumi).empty()) {
                if (condition.Letters.find((*kumi)[0]) != std::string::npos)
                    return std::nullopt;
                condition.Letters += *kumi;
            } else {
                condition.PerNumber.push_back(*kumi);
            }
        } else {
            return std::nullopt;
        }
    }
    // "－、－" sets no condition, so its list is dropped and the result equals the default. The
    // list's length is not compared with the row's numbers here; IsValidKumiCondition does that.
    if (std::all_of(condition.PerNumber.begin(), condition.PerNumber.end(), [](const std::string& k) { return k.empty(); }))
        condition.PerNumber.clear();
    return condition;
}

bool IsValidKumiCondition(const TKumiCondition& condition, std::size_t numbers)
{
    for (std::size_t i = 0; i < condition.Letters.size(); ++i) {
        const char c = condition.Letters[i];
        // find gives a letter's first place, so in "CAC" the last C, at index 2, is found at 0 and
        // fails.
        if (c < 'A' || c > 'Z' || condition.Letters.find(c) != i)
            return false;
    }
    if (condition.LastDigit < -1 || condition.LastDigit > 9)
        return false;
    if (!condition.PerNumber.empty() && condition.PerNumber.size() != numbers)
        return false;
    // Comparing with its own parse demands the normal form: "c8" parses to "C8" and is refused.
    return std::all_of(condition.PerNumber.begin(), condition.PerNumber.end(),
                       [](const std::string& kumi) { return kumi.empty() || ParseKumi(kumi) == kumi; });
}

TKumiFit KumiFit(const TKumiCondition& condition, std::size_t index, const std::optional<std::string>& kumi)
{
    const bool listed = index < condition.PerNumber.size() && !condition.PerNumber[index].empty();
    // Tested before the card's 組 is looked at, so a card without one still fits a prize open to
    // every 組.
    if (!listed && condition.Letters.empty() && condition.LastDigit < 0)
        return TKumiFit::Fits;
    if (!kumi || kumi->empty())
        return TKumiFit::Unknown;
    if (listed)
        return SameKumi(*kumi, condition.PerNumber[index]) ? TKumiFit::Fits : TKumiFit::Fails;
    const std::string_view letter = LetterOf(*kumi);
    // The letter comes before the ending: a card "B" fails a condition of C組 ending in 3 at once,
    // though its digits are not known. A 組 without a letter, such as "12", fails any letter
    // condition.
    if (!condition.Letters.empty() && (letter.empty() || condition.Letters.find(letter[0]) == std::string::npos))
        return TKumiFit::Fails;
    const std::string_view digits = DigitsOf(*kumi);
    if (condition.LastDigit >= 0) {
        if (digits.empty())
            return TKumiFit::Unknown;  // the letter alone says nothing of the ending
        if (digits.back() != static_cast<char>('0' + condition.LastDigit))
            return TKumiFit::Fails;
    }
    return TKumiFit::Fits;
}

TSlotMark MarkUnderKumi(TSlotMark digitsMark, TKumiFit fit)
{
    if (fit == TKumiFit::Fits)
        return digitsMark;
    if (digitsMark == smHit)
        return fit == TKumiFit::Fails ? smNearMiss : smPossible;
    if (digitsMark == smPossible && fit == TKumiFit::Fails)
        return smMiss;
    // A possible win stays possible while the 組 is unknown, and a miss stays a miss: a 組 never
    // improves the mark of the digits.
    return digitsMark;
}

std::string KumiMissText(std::string_view prizeName, const TKumiCondition& condition, std::size_t index,
                         std::string_view kumi)
{
    // ThisCardIs brings its own opening bracket, so only Close is added; KumiAskText has to add
    // both.
    return std::string(prizeName) + std::string(Wa) + ' ' + ConditionText(condition, index) + std::string(ThisCardIs)
           + KumiText(kumi) + std::string(Close);
}

std::string KumiAskText(std::string_view prizeName, const TKumiCondition& condition, std::size_t index)
{
    return std::string(PleaseCheckKumi) + std::string(Open) + std::string(prizeName) + std::string(Wa) + ' '
           + ConditionText(condition, index) + std::string(Close);
}
