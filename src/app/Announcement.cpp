/*
 * Turns the pasted text of a prize announcement into a prize table and into the questions shown
 * about it. ParseAnnouncement decodes the text, folds its spellings and keeps a line index for
 * each character; TTokenizer cuts it into tokens, and TReader gathers these into prizes and dates.
 * Tokens that the reader used mark their lines as understood, and other lines with content are
 * listed for the user. PrizesToAsk names the prizes whose digit count is still open, so it belongs
 * between ParseAnnouncement and TableOfAnnouncement, which skips such prizes. The announcement
 * holds UTF-8 and the table rows CP932, so text is converted on the way in and back for the
 * preview.
 */
#include "app/Announcement.h"

#include "app/ExchangeDeadline.h"
#include "store/TextCodec.h"

#include <algorithm>
#include <set>

namespace {

// ---- Text as code points, each with its line -------------------------------

std::u32string DecodeUtf8(std::string_view text)
{
    // A malformed sequence gives one U+FFFD and moves on by a single byte, so the bytes behind a
    // bad lead byte are tried again as starts of their own. The bytes E3 81 41 give U+FFFD, U+FFFD
    // and "A": the third byte breaks the sequence, 81 cannot start one, and the "A" is not lost.
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The lead byte gives its low bits, and each following byte adds six more. For 組, the
        // bytes E7 B5 84, this is 7, then 0x1F5, then 0x7D44.
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        // The length is checked against the end first, so that the loop reads no byte behind the
        // text when the last character is cut short.
        bool good = length > 0 && i + length <= text.size();
        for (int k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            good = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(good ? c : U'\uFFFD');
        i += good ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text)
        AppendUtf8(out, static_cast<std::uint32_t>(c));
    return out;
}

// Full-width letters, digits and signs as ASCII, the many dashes and
// brackets as one of each, so that the rules below see one form.
char32_t Folded(char32_t c)
{
    // The full-width signs stand 0xFEE0 above their ASCII twins, so U+FF16 becomes "6". This has
    // to come first: the results still pass through the steps below, which turn a full-width "ａ"
    // into "A" and a full-width "［" into "<". One character gives exactly one, which keeps the
    // line index of ParseAnnouncement in step.
    if (c >= U'\uFF01' && c <= U'\uFF5E')
        c = c - 0xFEE0;
    if (c >= U'a' && c <= U'z')
        return c - 0x20;
    switch (c) {
    case U'\u3000': case U'\t': case U'\u00A0': return U' ';
    // The middle dot becomes a comma as well, which is why SkipWeekday looks for "," in "(月・祝)".
    case U'\u3001': case U'\u30FB': case U'\uFF65': case U'\uFF64': return U',';
    case U'\u301C': case U'\u2053': case U'\u223C': return U'~';
    case U'\u2010': case U'\u2011': case U'\u2012': case U'\u2013': case U'\u2014': case U'\u2212': return U'-';
    case U'\u3008': case U'\u300A': case U'\u3010': case U'\u3014': case U'[': return U'<';
    case U'\u3009': case U'\u300B': case U'\u3011': case U'\u3015': case U']': return U'>';
    // Opening and closing quotes both become the same sign, so the rules for a quoted digit test
    // for one character on either side.
    case U'\u300C': case U'\u300E': return U'"';
    case U'\u300D': case U'\u300F': return U'"';
    default: return c;
    }
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetter(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool IsBlank(char32_t c) { return c == U' '; }

int KanjiDigit(char32_t c)
{
    // The place in this string is the digit's value, so the order must stay. 〇 gives 0 and a
    // character that is no digit gives -1; callers that want a count or a rank therefore test for
    // more than 0.
    static constexpr std::u32string_view digits = U"〇一二三四五六七八九";
    const auto at = digits.find(c);
    return at == std::u32string_view::npos ? -1 : static_cast<int>(at);
}

std::u32string Trimmed(std::u32string_view text)
{
    // Full-width blanks and tabs are named here because this also runs on the lines kept for
    // display, which are not folded.
    auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\r'; };
    std::size_t a = 0, b = text.size();
    while (a < b && blank(text[a]))
        ++a;
    while (b > a && blank(text[b - 1]))
        --b;
    return std::u32string(text.substr(a, b - a));
}

// ---- Tokens ----------------------------------------------------------------

enum class TKind {
    Prize,      // Text: the name; Note: a condition in brackets before it
    DigitsSpec, // Value: the digits
    Ending,     // Value: the digit a 組 must end in
    Kumi,       // Text: the 組 ("B1246", "C", "12")
    EveryKumi,  // 各組共通, A組B組共通
    Only,       // のみ, 限定, に限る: the 組 before it is a condition
    Number,     // Text: digits; Joined: only blanks or a line end before it
    Date,       // Date (Year 0: not written), SameYear: 同年
    Year,       // Value: a year written alone ("2025年用", "令和7年")
    Draw, Exchange, Extended, RangeMark,
    Other,      // a run of digits that is no number (a unit after it, a phone number)
};

// One recognised piece of the text. The tokenizer fills in the fields that its kind needs, and the
// reader then decides what the token means and sets Used.
struct TToken {
    TKind Kind;
    // Index of the line on which the token's first character stands, even when the token runs on
    // over a line end.
    std::size_t Line;
    std::u32string Text;
    std::u32string Note;
    int Value = 0;
    TCalendarDate Date{};
    bool SameYear = false;
    bool Joined = false;
    // Set by TReader once the token has added something to the result. A line with content but
    // without a used token ends up in NotUnderstood.
    bool Used = false;
};

// Cuts folded text into tokens. Lines must hold one entry for each character of Text. Each rule
// looks at position At: it returns true after moving At behind what it took, or false with At left
// alone, so that the next rule can try the same place.
class TTokenizer {
public:
    TTokenizer(std::u32string text, std::vector<std::size_t> lines)
        : Text(std::move(text)), Lines(std::move(lines))
    {
    }

    std::vector<TToken> Run()
    {
        // The order of the rules decides between readings. EveryKumi comes before Kumi, or
        // "A組B組共通" would be read as two conditions; the prize, count, 組 and date rules come before
        // Digits, which takes whatever run of digits is left. A character that no rule wants is
        // skipped, so every round moves forward.
        while (At < Text.size()) {
            if (!(Prize() || DigitsSpec() || EveryKumi() || Kumi() || Date() || Words() || Digits()))
                Skip();
        }
        // The tokens are moved out, so a tokenizer is good for one run.
        return std::move(Tokens);
    }

private:
    char32_t Peek(std::size_t ahead = 0) const
    {
        // Behind the end this gives a NUL, which fits none of the rules, so callers can look ahead
        // without checking the length.
        return At + ahead < Text.size() ? Text[At + ahead] : U'\0';
    }
    bool StartsWith(std::u32string_view word, std::size_t from) const
    {
        // The position may equal the text's length, which simply does not match, but must not be
        // larger: compare throws std::out_of_range then.
        return Text.compare(from, word.size(), word) == 0;
    }
    std::size_t SkipBlanks(std::size_t from, bool lineEnds = false) const
    {
        while (from < Text.size() && (IsBlank(Text[from]) || (lineEnds && Text[from] == U'\n')))
            ++from;
        return from;
    }
    TToken& Add(TKind kind, std::size_t start)
    {
        // The reference points into the vector and holds until the next token is added, so callers
        // fill in the fields at once.
        TToken& token = Tokens.emplace_back();
        token.Kind = kind;
        token.Line = Lines[start];
        return token;
    }
    // A run of digits from `from`: its end.
    std::size_t DigitsEnd(std::size_t from) const
    {
        while (from < Text.size() && IsDigit(Text[from]))
            ++from;
        return from;
    }
    static int ValueOf(std::u32string_view digits)
    {
        int value = 0;
        // Six digits at most keep the value far inside an int, however long the run is.
        for (const char32_t c : digits.substr(0, 6))
            value = value * 10 + static_cast<int>(c - U'0');
        return value;
    }
    // A digit count written as "6", "６" (folded) or "六".
    bool CountAt(std::size_t from, int& value, std::size_t& end) const
    {
        // A digit followed by another digit is no count: in "12桁" neither the 1 nor the 12 is
        // taken as one. The digit 0 does pass here and is refused in DigitsSpec by its range
        // check.
        if (from < Text.size() && IsDigit(Text[from]) && !(from + 1 < Text.size() && IsDigit(Text[from + 1]))) {
            value = static_cast<int>(Text[from] - U'0');
            end = from + 1;
            return true;
        }
        if (from < Text.size() && KanjiDigit(Text[from]) > 0) {
            value = KanjiDigit(Text[from]);
            end = from + 1;
            return true;
        }
        return false;
    }
    bool DigitWordAt(std::size_t from, std::size_t& end) const
    {
        for (const std::u32string_view word : {U"けた", U"桁", U"ケタ"}) {
            if (StartsWith(word, from)) {
                end = from + word.size();
                return true;
            }
        }
        return false;
    }

    // "1等", "一等", "特等", "特別賞", each maybe with "<…限定>" before it.
    bool Prize()
    {
        std::size_t end = At;
        std::u32string name;
        if (StartsWith(U"特等", At)) {
            name = U"特等";
            end = At + 2;
        } else if (StartsWith(U"特別賞", At)) {
            name = U"特別賞";
            end = At + 3;
        } else if ((IsDigit(Peek()) || KanjiDigit(Peek()) > 0) && Peek(1) == U'等'
                   && (At == 0 || !IsDigit(Text[At - 1]))) {
            const int rank = IsDigit(Peek()) ? static_cast<int>(Peek() - U'0') : KanjiDigit(Peek());
            if (rank < 1)
                return false;
            // The rank is written in one form, whatever the text used: "1等", "１等" and "一等" all
            // give "１等". TReader finds a prize that is named again by comparing these names.
            name = std::u32string(1, static_cast<char32_t>(U'０' + rank)) + U"等";
            end = At + 2;
        } else {
            return false;
        }
        // "1等賞" is taken whole, but the name stays "１等", so that both spellings mean one prize.
        if (StartsWith(U"賞", end))
            ++end;
        TToken& token = Add(TKind::Prize, At);
        token.Text = name;
        // The condition goes to the first prize named after its bracket and is cleared, or the
        // following prizes would get it too.
        token.Note = PendingNote;
        PendingNote.clear();
        At = end;
        return true;
    }

    // "(下6けた)", "下４桁", "6桁"; "組番号の下1けたが3" is an ending instead.
    bool DigitsSpec()
    {
        std::size_t from = At;
        const bool last = Peek() == U'下';
        if (last)
            from = SkipBlanks(At + 1);
        else if (At > 0 && IsDigit(Text[At - 1]))
            return false;
        // In "下6けた" the count is looked for behind 下 and gives 6; the word for digits must follow
        // it, with blanks allowed between. Without that word the digit is left to the other rules.
        int value = 0;
        std::size_t end = 0;
        if (!CountAt(from, value, end))
            return false;
        end = SkipBlanks(end);
        if (!DigitWordAt(end, end))
            return false;
        // What follows "が" or "は" is the digit a 組 ends in, not a count.
        std::size_t after = SkipBlanks(end);
        if (after < Text.size() && (Text[after] == U'が' || Text[after] == U'は')) {
            after = SkipBlanks(after + 1);
            if (after < Text.size() && Text[after] == U'"')
                ++after;
            if (after < Text.size() && IsDigit(Text[after])) {
                TToken& token = Add(TKind::Ending, At);
                token.Value = static_cast<int>(Text[after] - U'0');
                At = after + 1;
                if (At < Text.size() && Text[At] == U'"')
                    ++At;
                return true;
            }
        }
        // A count outside the range makes no token here. The digit of "0桁" then reaches Digits,
        // which sees 桁 behind it and makes it Other, so it cannot pass for a winning number.
        if (value < 1 || value > MaxPrizeDigits)
            return false;
        Add(TKind::DigitsSpec, At).Value = value;
        At = end;
        return true;
    }

    // "各組共通", "A組B組共通", "全組共通".
    bool EveryKumi()
    {
        for (const std::u32string_view word : {U"各組共通", U"全組共通", U"組共通"}) {
            if (StartsWith(word, At)) {
                Add(TKind::EveryKumi, At);
                At += word.size();
                return true;
            }
        }
        // Letters with 組 and nothing else, then 共通.
        std::size_t from = At;
        // For "A組B組共通" the position goes from 0 to 2 to 4, finds 共通 there and ends at 6. If 共通 is
        // missing At has not moved, and Kumi reads the letters one by one as conditions.
        while (from + 1 < Text.size() && IsLetter(Text[from]) && Text[from + 1] == U'組') {
            from = SkipBlanks(from + 2);
            if (from < Text.size() && Text[from] == U',')
                from = SkipBlanks(from + 1);
        }
        if (from > At && StartsWith(U"共通", from)) {
            Add(TKind::EveryKumi, At);
            At = from + 2;
            return true;
        }
        return false;
    }

    // "B1246組", "C組", "12組"; "組番号" and the like are words, not a 組.
    bool Kumi()
    {
        // A 組 cannot begin inside a longer word or number: "AB12組" gives none, rather than a
        // made-up "B12".
        if (At > 0 && (IsLetter(Text[At - 1]) || IsDigit(Text[At - 1])))
            return false;
        std::size_t from = At;
        std::u32string kumi;
        if (IsLetter(Peek())) {
            kumi += Peek();
            // Blanks between the letter and its digits are dropped, so "B 1246組" and "B1246組" give
            // the same text.
            from = SkipBlanks(from + 1);
        }
        const std::size_t digitsEnd = DigitsEnd(from);
        if (digitsEnd - from > 4)
            return false;
        kumi.append(Text, from, digitsEnd - from);
        from = SkipBlanks(digitsEnd);
        // An empty name means that 組 stands without a letter or digit before it, as in "組番号".
        if (kumi.empty() || from >= Text.size() || Text[from] != U'組')
            return false;
        TToken& token = Add(TKind::Kumi, At);
        token.Text = kumi;
        At = from + 1;
        return true;
    }

    // A year: "2025年", "令和7年", "令和元年", "平成26年", "同年". Its end, or At.
    std::size_t YearAt(std::size_t from, int& year, bool& same) const
    {
        same = false;
        if (StartsWith(U"同年", from)) {
            same = true;
            return from + 2;
        }
        // Era years count from 1, so the base is the year before the era began: 令和7年 is 2018 + 7 =
        // 2025, 平成26年 is 1988 + 26 = 2014, and 元 stands for 1.
        int base = 0;
        if (StartsWith(U"令和", from))
            base = 2018;
        else if (StartsWith(U"平成", from))
            base = 1988;
        if (base > 0) {
            std::size_t p = SkipBlanks(from + 2);
            int value = 0;
            if (StartsWith(U"元", p)) {
                value = 1;
                ++p;
            } else {
                const std::size_t e = DigitsEnd(p);
                if (e == p || e - p > 2)
                    return from;
                value = ValueOf(Text.substr(p, e - p));
                p = e;
            }
            p = SkipBlanks(p);
            if (!StartsWith(U"年", p))
                return from;
            year = base + value;
            return p + 1;
        }
        const std::size_t e = DigitsEnd(from);
        // A year in Western counting needs exactly four digits, and the first of them must not
        // continue a longer run.
        if (e - from != 4 || (from > 0 && IsDigit(Text[from - 1])))
            return from;
        const std::size_t p = SkipBlanks(e);
        if (!StartsWith(U"年", p))
            return from;
        year = ValueOf(Text.substr(from, 4));
        return p + 1;
    }

    // "2025年1月21日（火）", "同年7月22日", "1月20日"; or a year alone.
    bool Date()
    {
        int year = 0;
        bool same = false;
        std::size_t from = YearAt(At, year, same);
        // YearAt gives back the position it was given when it finds no year, so a changed position
        // is the sign of one.
        const bool hasYear = from != At;
        from = SkipBlanks(from);
        const std::size_t monthEnd = DigitsEnd(from);
        std::size_t p = SkipBlanks(monthEnd);
        if (monthEnd > from && monthEnd - from <= 2 && StartsWith(U"月", p)
            && (hasYear || At == 0 || !IsDigit(Text[At - 1]))) {
            const std::size_t dayStart = SkipBlanks(p + 1);
            const std::size_t dayEnd = DigitsEnd(dayStart);
            p = SkipBlanks(dayEnd);
            if (dayEnd > dayStart && dayEnd - dayStart <= 2 && StartsWith(U"日", p)) {
                TToken& token = Add(TKind::Date, At);
                // The year stays 0 when none is written and also for 同年; DateWithYear or the start
                // of a range supplies it later. Whether such a day exists is not checked here but
                // in TReader by IsValidDate.
                token.Date = {year, ValueOf(Text.substr(from, monthEnd - from)),
                              ValueOf(Text.substr(dayStart, dayEnd - dayStart))};
                token.SameYear = same;
                At = p + 1;
                SkipWeekday();
                return true;
            }
        }
        // 同年 without a month and day says no year of its own, so it makes no token.
        if (!hasYear || same)
            return false;
        Add(TKind::Year, At).Value = year;
        At = from;
        return true;
    }
    // "（火）", "(月・祝)" after a date.
    void SkipWeekday()
    {
        const std::size_t p = SkipBlanks(At);
        if (p >= Text.size() || Text[p] != U'(')
            return;
        const std::size_t close = Text.find(U')', p);
        // At most five characters may stand between the brackets, and the loop below wants every
        // one of them to be a weekday or holiday sign. A bracket with other content, such as
        // "(A組)", is left for the other rules.
        if (close == std::u32string::npos || close - p > 6)
            return;
        for (std::size_t i = p + 1; i < close; ++i) {
            if (!(std::u32string_view(U"日月火水木金土祝休,").find(Text[i]) != std::u32string_view::npos))
                return;
        }
        At = close + 1;
    }
    // The words that give a date or a 組 its meaning, and brackets that
    // hold the condition of the prize named after them.
    bool Words()
    {
        struct TWord {
            std::u32string_view Text;
            TKind Kind;
        };
        static constexpr TWord words[] = {
            {U"抽せん", TKind::Draw},    {U"抽選", TKind::Draw},       {U"引換", TKind::Exchange},
            {U"引き換え", TKind::Exchange}, {U"引換え", TKind::Exchange}, {U"交換期間", TKind::Exchange},
            {U"延長", TKind::Extended},  {U"から", TKind::RangeMark}, {U"~", TKind::RangeMark},
            {U"のみ", TKind::Only},      {U"限定", TKind::Only},      {U"に限る", TKind::Only},
            {U"だけ", TKind::Only},
        };
        for (const TWord& word : words) {
            if (StartsWith(word.Text, At)) {
                Add(word.Kind, At);
                At += word.Text.size();
                return true;
            }
        }
        if (StartsWith(U"末尾", At))
            return Ending(At + 2);
        if (Peek() == U'<') {
            const std::size_t close = Text.find(U'>', At);
            if (close != std::u32string::npos && close - At <= 40) {
                // The prize may stand on the next line, so line ends are skipped here too. The
                // test looks at one character, 特 or a digit; if neither follows, the bracket sign
                // is skipped and its content is read as ordinary text.
                const std::size_t next = SkipBlanks(close + 1, true);
                const bool prizeFollows =
                    next < Text.size() && (StartsWith(U"特", next) || IsDigit(Text[next]) || KanjiDigit(Text[next]) > 0);
                if (prizeFollows) {
                    // No token is made for the bracket: its text waits in PendingNote for the next
                    // prize, and TReader picks the 組 letters out of it. For "<C組限定>" and then
                    // "特別賞" the prize gets the note "C組限定".
                    PendingNote = Trimmed(std::u32string_view(Text).substr(At + 1, close - At - 1));
                    std::erase(PendingNote, U'\n');
                    At = close + 1;
                    return true;
                }
            }
        }
        return false;
    }

    // "末尾が3", "末尾の数字は「3」": the digit a 組 ends in, within a few characters.
    bool Ending(std::size_t from)
    {
        std::size_t p = from;
        // Up to eight filler characters may stand before the digit. In "末尾の数字は「3」" five are
        // passed, the last being the quote, and the 3 is taken.
        while (p < Text.size() && p - from < 8 && std::u32string_view(U" がはの数字\"").find(Text[p]) != std::u32string_view::npos)
            ++p;
        // Two digits in a row are refused, since a 組 condition holds just one last digit.
        if (p >= Text.size() || !IsDigit(Text[p]) || (p + 1 < Text.size() && IsDigit(Text[p + 1])))
            return false;
        Add(TKind::Ending, At).Value = static_cast<int>(Text[p] - U'0');
        At = p + 1;
        if (At < Text.size() && Text[At] == U'"')
            ++At;
        return true;
    }

    // A run of digits: a number when nothing but a separator stands after
    // it; else (a unit, a hyphen, a letter) it is no winning number.
    bool Digits()
    {
        if (!IsDigit(Peek()))
            return false;
        const std::size_t end = DigitsEnd(At);
        // The edges of the text count as blanks, so a number at the very start or end is still a
        // number.
        const char32_t before = At > 0 ? Text[At - 1] : U' ';
        const char32_t after = end < Text.size() ? Text[end] : U' ';
        static constexpr std::u32string_view ends = U" \n,.>)\"番:;。";
        // A point or colon ends a number unless a digit follows it. In "10:30" the 10 fails by
        // this test and the 30 by the one below for what stands before it, so both become Other.
        const bool ownEnd = ends.find(after) != std::u32string_view::npos && !(after == U'.' && end + 1 < Text.size() && IsDigit(Text[end + 1]))
                            && !(after == U':' && end + 1 < Text.size() && IsDigit(Text[end + 1]));
        const bool ownStart = before != U'-' && before != U'.' && before != U':' && before != U'/' && !IsLetter(before);
        const bool number = ownEnd && ownStart && after != U'-' && after != U'/';
        TToken& token = Add(number ? TKind::Number : TKind::Other, At);
        token.Text = Text.substr(At, end - At);
        // Only blanks or line ends since the last token: a piece of a number cut apart.
        std::size_t p = At;
        while (p > 0 && (IsBlank(Text[p - 1]) || Text[p - 1] == U'\n'))
            --p;
        // LastEnd must be where the previous run ended, with nothing but blanks or line ends
        // since. In "394 372" the first run ends at 3; from 4 the search goes back to 3, so 372 is
        // joined. Whether the two really are one number is decided in TableOfAnnouncement.
        token.Joined = p < At && p > 0 && IsDigit(Text[p - 1]) && LastEnd == p;
        At = end;
        LastEnd = end;
        return true;
    }

    void Skip() { ++At; }

    std::u32string Text;
    std::vector<std::size_t> Lines;
    std::vector<TToken> Tokens;
    std::size_t At = 0;
    // End of the last run that Digits took. The starting value equals no position, so the first
    // run is never joined to anything.
    std::size_t LastEnd = static_cast<std::size_t>(-1);
    std::u32string PendingNote;
};

// ---- From tokens to prizes and dates ---------------------------------------

std::optional<TCalendarDate> DateWithYear(TCalendarDate date, int year)
{
    // A year of 0 means not written and is filled in before the check, because a date such as 29
    // February depends on it.
    if (date.Year == 0)
        date.Year = year;
    if (!IsValidDate(date))
        return std::nullopt;
    return date;
}

// Gathers tokens into the announcement: Take reads prizes, counts, 組 and numbers in text order,
// then Dates reads the dates with the words around them. Run moves the result out and so works
// once; the tokens stay, and their Used marks are read afterwards through TokensRead.
class TReader {
public:
    TReader(std::vector<TToken> tokens, int defaultYear) : Tokens(std::move(tokens))
    {
        Result.Year = defaultYear;
        // The first year written is the draw's ("2025年（令和7年）用"): its line is understood.
        for (TToken& t : Tokens) {
            if (t.Kind == TKind::Year || (t.Kind == TKind::Date && t.Date.Year > 0)) {
                Result.Year = t.Kind == TKind::Year ? t.Value : t.Date.Year;
                // A year standing alone has done its work here. A date that carries the year is
                // left unmarked, since Dates still has to find out what it is for.
                t.Used = t.Used || t.Kind == TKind::Year;
                break;
            }
        }
    }

    TAnnouncement Run()
    {
        for (std::size_t i = 0; i < Tokens.size(); ++i)
            Take(i);
        Dates();
        return std::move(Result);
    }

    std::vector<TToken>& TokensRead() { return Tokens; }

private:
    // Gives null until a prize has been named, so that numbers, counts and conditions before the
    // first prize are left unused. An index is kept rather than a pointer, because the vector may
    // move its prizes when one is added.
    TAnnouncedPrize* Current() { return CurrentIndex < Result.Prizes.size() ? &Result.Prizes[CurrentIndex] : nullptr; }

    void Take(std::size_t i)
    {
        TToken& t = Tokens[i];
        TAnnouncedPrize* prize = Current();
        switch (t.Kind) {
        case TKind::Prize: {
            // A prize named again ("※特別賞は C組のみ") is the same prize.
            const std::string name = EncodeUtf8(t.Text);
            const auto again = std::find_if(Result.Prizes.begin(), Result.Prizes.end(),
                                            [&](const TAnnouncedPrize& p) { return p.Name == name; });
            // A name with a condition of its own opens a new prize even if the name is known;
            // without one, reading goes on in the prize already there.
            if (again != Result.Prizes.end() && t.Note.empty()) {
                CurrentIndex = static_cast<std::size_t>(again - Result.Prizes.begin());
                t.Used = true;
                NumbersSinceName = !again->Pieces.empty();
                return;
            }
            CurrentIndex = Result.Prizes.size();
            TAnnouncedPrize& added = Result.Prizes.emplace_back();
            added.Name = name;
            added.Note = EncodeUtf8(t.Note);
            added.Line = t.Line;
            // A 組 letter in the condition ("<C組限定>") is the prize's 組 condition.
            for (std::size_t k = 0; k + 1 < t.Note.size(); ++k) {
                // Just a single letter directly before 組 counts, and each letter is stored once:
                // "C組限定" gives "C".
                if (IsLetter(t.Note[k]) && t.Note[k + 1] == U'組' && (k == 0 || !IsLetter(t.Note[k - 1]))
                    && added.Kumi.Letters.find(static_cast<char>(t.Note[k])) == std::string::npos)
                    added.Kumi.Letters += static_cast<char>(t.Note[k]);
            }
            t.Used = true;
            NumbersSinceName = false;
            return;
        }
        case TKind::DigitsSpec:
            // A count given before the numbers may replace an earlier one. Once numbers have been
            // read it can only fill a gap, so a "下4桁" further down does not overwrite a 6 given at
            // the prize.
            if (prize && (prize->Digits == 0 || !NumbersSinceName)) {
                prize->Digits = t.Value;
                t.Used = true;
            }
            return;
        case TKind::Ending:
            if (prize) {
                prize->Kumi.LastDigit = t.Value;
                t.Used = true;
            }
            return;
        case TKind::EveryKumi:
            t.Used = true;  // every prize is for every 組 unless it says otherwise
            return;
        case TKind::Kumi:
            Kumi(i);
            return;
        case TKind::Number:
            if (prize) {
                TAnnouncedDigits& piece = prize->Pieces.emplace_back();
                piece.Digits = EncodeUtf8(t.Text);
                // The first number of a prize has nothing to be joined to, although the tokenizer
                // may have marked it: in "1等 03-1234 567890" the run before it is Other and no
                // piece.
                piece.Joined = t.Joined && NumbersSinceName && prize->Pieces.size() > 1;
                piece.Line = t.Line;
                // The 組 must be the token just before the number and have been accepted by Kumi
                // below. It marks the start of a new number, so the piece is not joined to the one
                // before.
                if (i > 0 && Tokens[i - 1].Kind == TKind::Kumi && Tokens[i - 1].Text.size() > 1
                    && Tokens[i - 1].Used && PendingKumi) {
                    piece.Kumi = EncodeUtf8(Tokens[i - 1].Text);
                    piece.Joined = false;
                    PendingKumi = false;
                }
                NumbersSinceName = true;
                t.Used = true;
            }
            return;
        // Dates and the words that explain them are left for Dates, which needs the tokens on both
        // sides.
        default:
            return;
        }
    }

    // A 組 with digits in front of a number is that number's 組; a 組
    // letter alone is the prize's condition.
    void Kumi(std::size_t i)
    {
        TToken& t = Tokens[i];
        TAnnouncedPrize* prize = Current();
        if (!prize)
            return;
        const bool beforeNumber = i + 1 < Tokens.size() && Tokens[i + 1].Kind == TKind::Number;
        // "B1246組 123456" comes through here: the 組 waits for the number that is the next token.
        // Without such a number it stays unused, and its line may be shown as not understood.
        if (t.Text.size() > 1 && beforeNumber) {
            t.Used = true;
            PendingKumi = true;
            return;
        }
        if (t.Text.size() == 1 && IsLetter(t.Text[0])) {
            const char letter = static_cast<char>(t.Text[0]);
            if (prize->Kumi.Letters.find(letter) == std::string::npos)
                prize->Kumi.Letters += letter;
            t.Used = true;
        }
    }

    // Each date by the words near it: a draw date, the exchange period (two
    // dates joined by から or ～), an extension of its end.
    void Dates()
    {
        for (std::size_t i = 0; i < Tokens.size(); ++i) {
            if (Tokens[i].Kind != TKind::Date || Tokens[i].Used)
                continue;
            const TKind word = NearWord(i);
            const auto first = DateWithYear(Tokens[i].Date, Result.Year);
            if (!first)
                continue;
            const std::size_t second = RangeEnd(i);
            if (second != 0 && (word == TKind::Exchange || word == TKind::RangeMark)) {
                TCalendarDate last = Tokens[second].Date;
                // An end without a year takes the year of the start and not the announcement's, as
                // 同年 means: "2025年1月21日から同年7月22日" ends in 2025.
                if (last.Year == 0)
                    last.Year = first->Year;
                if (IsValidDate(last) && *first <= last) {
                    Result.Exchange = TExchangePeriod{*first, last};
                    MarkUsed(i, second);
                    // The end of the range has been dealt with, so the loop goes on behind it.
                    i = second;
                }
                continue;
            }
            // An extension needs a period read earlier in the text and has to end later than it;
            // the start of the period stays.
            if (word == TKind::Extended && Result.Exchange && Result.Exchange->Last < *first) {
                Result.Exchange->Last = *first;
                MarkUsed(i, i);
            } else if (word == TKind::Draw) {
                Result.DrawDate = *first;
                MarkUsed(i, i);
            }
        }
    }
    // The date token that ends a range starting at `i`, or 0.
    std::size_t RangeEnd(std::size_t i) const
    {
        // A range is three tokens in a row: date, mark, date. The result is at least 2, which
        // leaves 0 free to mean that there is none.
        if (i + 2 < Tokens.size() && Tokens[i + 1].Kind == TKind::RangeMark && Tokens[i + 2].Kind == TKind::Date)
            return i + 2;
        return 0;
    }
    // The word that says what the date at `i` is: the nearest before it
    // (a few tokens back), else the one right after it.
    TKind NearWord(std::size_t i) const
    {
        // 延長 right behind the date is tested before anything else. In a text such as
        // "引換期間は9月1日まで延長" the 引換 before the date would otherwise win, and the new end would be
        // lost.
        if (i + 1 < Tokens.size() && Tokens[i + 1].Kind == TKind::Extended)
            return TKind::Extended;
        if (i + 2 < Tokens.size() && Tokens[i + 1].Kind == TKind::RangeMark && Tokens[i + 2].Kind == TKind::Extended)
            return TKind::Extended;
        for (std::size_t back = 1; back <= 3 && back <= i; ++back) {
            const TKind kind = Tokens[i - back].Kind;
            if (kind == TKind::Draw || kind == TKind::Exchange || kind == TKind::Extended)
                return kind;
            // The search back stops at a prize or a number, since a word from before them belongs
            // to another part of the text.
            if (kind == TKind::Prize || kind == TKind::Number)
                break;
        }
        if (i + 1 < Tokens.size() && (Tokens[i + 1].Kind == TKind::Draw || Tokens[i + 1].Kind == TKind::Exchange))
            return Tokens[i + 1].Kind;
        return RangeEnd(i) != 0 ? TKind::RangeMark : TKind::Other;
    }
    void MarkUsed(std::size_t from, std::size_t to)
    {
        // Besides the dates, the naming words up to three tokens before and two after are marked.
        // Three back is as far as NearWord looks, so a 抽せん on a line of its own is understood
        // together with its date.
        for (std::size_t k = from; k <= to; ++k)
            Tokens[k].Used = true;
        // The words that named them.
        for (std::size_t k = from; k > 0 && from - k < 3; --k) {
            const TKind kind = Tokens[k - 1].Kind;
            if (kind == TKind::Draw || kind == TKind::Exchange)
                Tokens[k - 1].Used = true;
        }
        for (std::size_t k = to + 1; k < Tokens.size() && k <= to + 2; ++k) {
            const TKind kind = Tokens[k].Kind;
            if (kind == TKind::Draw || kind == TKind::Exchange || kind == TKind::Extended)
                Tokens[k].Used = true;
        }
    }

    std::vector<TToken> Tokens;
    TAnnouncement Result;
    std::size_t CurrentIndex = static_cast<std::size_t>(-1);
    // True once the current prize has numbers; it guards the digit count and the joining of
    // pieces.
    bool NumbersSinceName = false;
    // Set when a 組 waits for the number right after it, and cleared when that number takes it.
    bool PendingKumi = false;
};

// Pieces that spaces cut out of one number, "3 9 4 3 7 2", as one piece.
std::vector<TAnnouncedDigits> JoinedSingles(const std::vector<TAnnouncedDigits>& pieces)
{
    // "3 9 4 3 7 2" becomes the single piece "394372", while "394 372" stays two pieces because
    // the first is longer than one digit. The result serves to count digits; the prize keeps its
    // own pieces.
    std::vector<TAnnouncedDigits> joined;
    bool singles = false;  // the last piece is made of single digits only
    for (const TAnnouncedDigits& piece : pieces) {
        if (singles && piece.Joined && piece.Kumi.empty() && piece.Digits.size() == 1
            && joined.back().Digits.size() < static_cast<std::size_t>(MaxPrizeDigits)) {
            joined.back().Digits += piece.Digits;
            continue;
        }
        singles = piece.Digits.size() == 1;
        joined.push_back(piece);
    }
    return joined;
}

// The digits a prize's numbers say: every one as long; 0 when they differ.
int DigitsOfNumbers(const std::vector<TAnnouncedDigits>& pieces)
{
    const std::vector<TAnnouncedDigits> numbers = JoinedSingles(pieces);
    if (numbers.empty())
        return 0;
    const std::size_t length = numbers.front().Digits.size();
    const bool same = std::all_of(numbers.begin(), numbers.end(),
                                  [&](const TAnnouncedDigits& n) { return n.Digits.size() == length; });
    // 0 stands for unknown. Numbers of six and four digits give 0, as do equal ones longer than a
    // row allows, and PrizesToAsk then lists the prize.
    return same && length <= static_cast<std::size_t>(MaxPrizeDigits) ? static_cast<int>(length) : 0;
}

bool HasContent(std::u32string_view line)
{
    // Lines of mere decoration, such as dashes or a lone ※, are not worth reporting. Digits and
    // letters count in either width, and so do kana and kanji, which lie above U+3040.
    return std::any_of(line.begin(), line.end(), [](char32_t c) {
        const char32_t f = Folded(c);
        return IsDigit(f) || IsLetter(f) || (c >= U'\u3040' && c != U'\u203B' && !(c >= U'\uFF00' && c <= U'\uFF0F'));
    });
}

std::string Cp932(const std::string& utf8)
{
    // The names and notes of a row pass through here. Numbers and 組 are ASCII and need no
    // conversion.
    return Utf8ToCp932Lossy(utf8);
}

// A piece's line, once, in the order of the lines.
void ListLine(std::vector<std::string>& list, const std::vector<std::string>& lines, std::size_t line)
{
    // Lines are compared by their text, so two lines that read the same are shown once.
    if (line < lines.size() && std::find(list.begin(), list.end(), lines[line]) == list.end())
        list.push_back(lines[line]);
}

}  // namespace

// Three things are built side by side: the folded text for the rules, the line index of each of
// its characters, and the unfolded lines for display. Text and index must keep the same length,
// because the tokenizer looks up a token's line by its position.
TAnnouncement ParseAnnouncement(std::string_view utf8, int defaultYear)
{
    const std::u32string decoded = DecodeUtf8(utf8);
    std::u32string text;
    std::vector<std::size_t> lineOf;
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        char32_t c = decoded[i];
        // The CR of a CR LF pair is dropped from both, so that the pair counts as one line end.
        if (c == U'\r' && i + 1 < decoded.size() && decoded[i + 1] == U'\n')
            continue;
        if (c == U'\r' || c == U'\u2028' || c == U'\u2029')
            c = U'\n';
        text += c == U'\n' ? c : Folded(c);
        // The index is stored before a new line is opened, so a line end belongs to the line it
        // closes.
        lineOf.push_back(lines.size() - 1);
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    if (decoded.size() > 0 && decoded.front() == U'\uFEFF')
        text[0] = U' ';

    TReader reader(TTokenizer(std::move(text), std::move(lineOf)).Run(), defaultYear);
    TAnnouncement announcement = reader.Run();
    for (const std::u32string& line : lines)
        announcement.Lines.push_back(EncodeUtf8(Trimmed(line)));

    // A prize named without numbers is a word of the text, not a prize.
    std::set<std::size_t> used;
    // Dropping prizes moves the later ones up. This is harmless here, as the reader has finished
    // with its index.
    std::erase_if(announcement.Prizes, [](const TAnnouncedPrize& p) { return p.Pieces.empty(); });
    for (const TToken& token : reader.TokensRead()) {
        // The name of a dropped prize must not make its line look understood. The test goes by
        // line, so a name repeated further down does not count either; in "※特別賞は C組のみ" it is the 組
        // that marks the line.
        const bool emptyPrize =
            token.Kind == TKind::Prize
            && std::none_of(announcement.Prizes.begin(), announcement.Prizes.end(),
                            [&](const TAnnouncedPrize& p) { return p.Line == token.Line; });
        if (token.Used && !emptyPrize)
            used.insert(token.Line);
    }
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // One used token is enough for a whole line to count as understood.
        if (!used.contains(line) && HasContent(lines[line]))
            ListLine(announcement.NotUnderstood, announcement.Lines, line);
    }
    for (TAnnouncedPrize& prize : announcement.Prizes) {
        // A count written in the text comes first; the length of the numbers is asked when there
        // is none, and only now that all pieces are known.
        if (prize.Digits == 0)
            prize.Digits = DigitsOfNumbers(prize.Pieces);
    }
    return announcement;
}

std::vector<std::size_t> PrizesToAsk(const TAnnouncement& announcement)
{
    // Indexes are given rather than names, because two prizes may share a name when the second has
    // its own condition.
    std::vector<std::size_t> ask;
    for (std::size_t i = 0; i < announcement.Prizes.size(); ++i) {
        if (announcement.Prizes[i].Digits < 1 || announcement.Prizes[i].Digits > MaxPrizeDigits)
            ask.push_back(i);
    }
    return ask;
}

std::string PrizeDigitsQuestion(const TAnnouncedPrize& prize)
{
    std::string numbers;
    for (const TAnnouncedDigits& piece : prize.Pieces)
        numbers += (numbers.empty() ? "" : ", ") + (piece.Kumi.empty() ? std::string() : piece.Kumi + "組 ") + piece.Digits;
    return "貼り付けた文からは「" + prize.Name + "」の桁数がわかりませんでした。\r\n番号: " + numbers
           + "\r\n下何けたの番号ですか？（1～" + std::to_string(MaxPrizeDigits) + "）\r\nキャンセルすると、この等級は入れません。";
}

// Every prize ends either as a row or as a name in Unanswered. Digits must be filled in before for
// the prizes that PrizesToAsk lists, or they end up in the second group.
TAnnouncedTable TableOfAnnouncement(const TAnnouncement& announcement)
{
    TAnnouncedTable result;
    result.NotUnderstood = announcement.NotUnderstood;
    result.Table.DrawDate = announcement.DrawDate;
    result.Table.Exchange = announcement.Exchange;
    for (const TAnnouncedPrize& prize : announcement.Prizes) {
        // A full table is treated like an unknown count: the prize is named to the user instead of
        // vanishing.
        if (prize.Digits < 1 || prize.Digits > MaxPrizeDigits || result.Table.Rows.size() == MaxPrizeRows) {
            result.Unanswered.push_back(prize.Name);
            continue;
        }
        const auto digits = static_cast<std::size_t>(prize.Digits);
        TPrizeRow row;
        row.Name = Cp932(prize.Name);
        row.Digits = prize.Digits;
        row.Note = Cp932(prize.Note);
        row.Kumi = prize.Kumi;
        std::vector<std::string> kumi;
        // Pieces that blanks or a line end cut apart come together again up to the row's digits.
        TAnnouncedDigits open;  // the number being put together; no digits: none
        // Ends the number being put together. It is kept if it has exactly the row's digits and
        // the row has room; otherwise its line is reported. With nothing open it does nothing, so
        // calling it twice does no harm.
        auto close = [&] {
            if (open.Digits.empty())
                return;
            if (open.Digits.size() == digits && row.Numbers.size() < MaxRowNumbers) {
                row.Numbers.push_back(open.Digits);
                // Pushed together with the number, empty or not, so that both lists keep the same
                // indexes.
                kumi.push_back(open.Kumi);
            } else {
                ListLine(result.NotUnderstood, announcement.Lines, open.Line);
            }
            open = {};
        };
        for (const TAnnouncedDigits& piece : prize.Pieces) {
            // With a count of 6, "394" and a joined "372" make 394372. With a count of 4 they
            // would come to six digits, so 394 is closed as incomplete and 372 starts afresh.
            if (!open.Digits.empty() && piece.Joined && piece.Kumi.empty()
                && open.Digits.size() + piece.Digits.size() <= digits) {
                open.Digits += piece.Digits;
            } else {
                close();
                open = piece;
            }
            // A full number is closed at once. In "394372 123456" the second piece is marked as
            // joined too, but finds nothing open and starts its own number.
            if (open.Digits.size() >= digits)
                close();
        }
        close();
        if (row.Numbers.empty()) {
            result.Unanswered.push_back(prize.Name);
            continue;
        }
        // The list is filled in when at least one number has a 組; the others then hold an empty
        // text at their place.
        if (std::any_of(kumi.begin(), kumi.end(), [](const std::string& k) { return !k.empty(); }))
            row.Kumi.PerNumber = kumi;
        result.Table.Rows.push_back(std::move(row));
    }
    return result;
}

std::string AnnouncedSetName(int year)
{
    // Given in CP932 like the texts of the rows, unlike the preview and the questions below.
    return Cp932(std::to_string(year) + "年の当せん番号.dat");
}

std::string AnnouncementPreview(const TAnnouncedTable& made)
{
    std::string text;
    for (const TPrizeRow& row : made.Table.Rows) {
        text += Cp932ToUtf8Lossy(RowCaption(row));
        // This cuts one byte, which fits as long as the caption ends in an ASCII sign; a longer
        // last character would be split.
        text.pop_back();  // the caption's ":"
        for (std::size_t k = 0; k < row.Numbers.size(); ++k) {
            text += k == 0 ? " " : ", ";
            // The list of 組 may be empty or shorter than the numbers, hence the check of its size.
            if (k < row.Kumi.PerNumber.size() && !row.Kumi.PerNumber[k].empty())
                text += row.Kumi.PerNumber[k] + "組 ";
            text += row.Numbers[k];
        }
        // A negative last digit means no such condition, while 0 is a real one.
        if (!row.Kumi.Letters.empty() || row.Kumi.LastDigit >= 0) {
            std::string letters;
            // Letters "AB" with the last digit 3 give "A組・B組で末尾が 3 の組のみ".
            for (const char letter : row.Kumi.Letters)
                letters += (letters.empty() ? "" : "・") + std::string(1, letter) + "組";
            if (row.Kumi.LastDigit >= 0)
                letters += (letters.empty() ? "" : "で") + std::string("末尾が ") + std::to_string(row.Kumi.LastDigit) + " の組";
            text += "　" + letters + "のみ";
        }
        if (!row.Note.empty())
            text += "　※" + Cp932ToUtf8Lossy(row.Note);
        text += "\n";
    }
    if (made.Table.DrawDate)
        text += "抽せん日 " + ShortDate(*made.Table.DrawDate, 0) + "\n";
    if (const auto& period = made.Table.Exchange)
        text += ExchangePeriodText(*period) + "\n";
    return text;
}

std::string AnnouncedSetQuestion(const TAnnouncedTable& made)
{
    std::string text = "貼り付けた文から次の構成を読み取りました。\r\n\r\n" + AnnouncementPreview(made);
    if (!made.NotUnderstood.empty()) {
        text += "\r\n読み取れなかった行（構成には入っていません）:\r\n";
        for (const std::string& line : made.NotUnderstood)
            text += "　" + line + "\r\n";
    }
    if (!made.Unanswered.empty()) {
        text += "\r\n桁数か番号が分からないので入れなかった等級:";
        for (const std::string& name : made.Unanswered)
            text += " " + name;
        text += "\r\n（等級の編集で加えられます）\r\n";
    }
    std::string question;
    // The preview ends its lines in LF and the other parts in CR LF. A lone LF gets its CR here,
    // while one that already follows a CR is copied as it is, so no CR is doubled.
    for (const char c : text)
        question += c == '\n' && (question.empty() || question.back() != '\r') ? std::string("\r\n") : std::string(1, c);
    return question + "\r\nこの構成を新しい構成（無題）にしますか？";
}

std::string NoAnnouncedNumbersText()
{
    return "貼り付けた文に当せん番号が見つかりませんでした。\r\n"
           "発表ページやニュースの当せん番号の部分をコピーしてから、もう一度選んでください。";
}
