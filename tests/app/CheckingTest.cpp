// Checking: what typing into the entry does with each auto-check count, a
// check's record and sound, and pasted numbers.

#include "AppFixture.h"

#include "app/RecordSession.h"
#include "core/NumberEntry.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// The 2004 table with 455756 (１等) and 73 (５等) among its numbers, every
// field typed (but the second １等, which the 2004 set leaves empty).
const std::string Full2004 = Cp932("[構成要素]\r\nFirst1=455756\r\nFirst2=\r\nSecond=24826\r\nThird1=4332\r\n"
                                   "Third2=7237\r\nFifth1=411\r\nFourth1=73\r\nFourth2=43\r\nFourth3=83\r\n");

struct TChecked : TAppFixture {
    explicit TChecked(const std::string& numbers = Full2004)
    {
        Write("tavinko.ini", SettingsNaming(Folder.Cp932("mine.dat")));
        Write("mine.dat", numbers);
        Start();
    }
    // Each text in turn as the entry's new text, reported as typed.
    void Type(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            Checking.EntryEdited(text);
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const TRecordedCheck& check : Checking.Record().Checks())
            entries.push_back(check.Number.Digits);
        return entries;
    }
};

struct TTypingCase {
    const char* Name;
    // Number of digits at which typing sets off a check by itself; 0 turns that off.
    int AutoCheck;
    std::vector<std::string> Typed;
    bool CheckAfter;  // 確認 pressed after the typing
    std::vector<std::string> Checked;
    std::vector<TCheckSound> Sounds;
};

class Typing : public testing::TestWithParam<TTypingCase> {};

TEST_P(Typing, ChecksWhenDueOrAsked)
{
    const TTypingCase& c = GetParam();
    TChecked app;
    app.Checking.StartAutoCheck(c.AutoCheck, app.Document.SettingsPath());
    app.Type(c.Typed);
    if (c.CheckAfter)
        app.Checking.Check();
    EXPECT_EQ(app.Entries(), c.Checked);
    EXPECT_EQ(app.Prompts.Sounds, c.Sounds);
    if (!c.Typed.empty()) {
        EXPECT_EQ(app.View.DigitCaption, *DigitCountCaption(app.Checking.Entry().size()));
    }
}

using S = TCheckSound;
// A check falls due when the entry reaches exactly the set length. At 2, typing 73 is checked and
// going on to 735 is not; going from 12 back to 1 and on to 13 checks again.
INSTANTIATE_TEST_SUITE_P(
    Entries, Typing,
    testing::Values(
        TTypingCase{"NoAutoCheck", 0, {"4", "45", "455", "4557", "45575", "455756"}, false, {}, {}},
        TTypingCase{"NoAutoCheckThenCheck", 0, {"4", "45", "455756"}, true, {"455756"}, {S::Match}},
        TTypingCase{"AtSix", 6, {"4", "45", "455", "4557", "45575", "455756"}, false, {"455756"}, {S::Match}},
        TTypingCase{"AtTwoOnce", 2, {"7", "73", "735"}, false, {"73"}, {S::Match}},
        TTypingCase{"AtThreeAMiss", 3, {"1", "12", "123"}, false, {"123"}, {S::NoMatch}},
        TTypingCase{"ShortenedAndRetyped", 2, {"1", "12", "1", "13"}, false, {"12", "13"}, {S::NoMatch, S::NoMatch}},
        // An empty entry is checked and heard, but not recorded.
        TTypingCase{"EmptyEntry", 1, {}, true, {}, {S::NoMatch}}),
    [](const testing::TestParamInfo<TTypingCase>& info) { return std::string(info.param.Name); });

TEST(Check, RecordsShowsAndSpeaksTheResult)
{
    TChecked app;
    app.Checking.EntryEdited("455756");
    app.Checking.Check();
    ASSERT_EQ(app.Checking.Record().Checks().size(), 1u);
    EXPECT_EQ(RecordListLine(app.Checking.Record().Checks()[0]), "10:20:30　455756　１等 当せん");
    EXPECT_EQ(app.View.Spoken, Cp932("455756 １等 当せん"));
    EXPECT_TRUE(app.View.Marked());
    EXPECT_EQ(app.View.RecordChanges, 1);

    // The next change of the entry clears the marks and the spoken result.
    app.Type({"4"});
    EXPECT_FALSE(app.View.Marked());
    EXPECT_EQ(app.View.Spoken, "");
}

// Fields not yet typed: the spoken result and the record line say so.
TEST(Check, AgainstEmptyFieldsSaysSo)
{
    TChecked app(NineKeys("455756", "73"));
    app.Checking.EntryEdited("640144");
    app.Checking.Check();
    EXPECT_EQ(app.View.Spoken, Cp932("640144 はずれ（当せん番号が入っていない欄があります）"));
    EXPECT_EQ(RecordListLine(app.Checking.Record().Checks()[0]),
              "10:20:30　640144　はずれ（当せん番号が入っていない欄があります）");
    EXPECT_EQ(app.Checking.Record().Summary(), Cp932("確認 1 枚　当せん 0 枚　当せん番号が入っていない欄のまま確認 1 枚"));
}

TEST(Check, NormalisesTheNumbersShown)
{
    TAppFixture app;
    app.Write("tavinko.ini", SettingsNaming(app.Folder.Cp932("mine.dat")));
    app.Write("mine.dat", NineKeys("455756", "5"));
    app.Start();
    app.Checking.EntryEdited("5");
    app.Checking.Check();
    EXPECT_EQ(app.View.Table.Rows[4].Numbers[0], "05");
}

TEST(Paste, ChecksEachAndTheLastOnceAsTyped)
{
    TChecked app;
    app.Checking.StartAutoCheck(6, app.Document.SettingsPath());
    const std::vector<TCardNumber> pasted{{"111111"}, {"73"}, {"455756"}};
    app.Checking.CheckPasted(pasted);
    EXPECT_EQ(app.Entries(), (std::vector<std::string>{"111111", "73", "455756"}));
    // Only the last one is heard, as a typed one is.
    EXPECT_EQ(app.Prompts.Sounds, std::vector<TCheckSound>{TCheckSound::Match});
    EXPECT_EQ(app.View.Entry, "455756");
    EXPECT_EQ(app.View.Spoken, Cp932("455756 １等 当せん"));
    EXPECT_EQ(app.Checking.AutoCheckDigits(), 6);
    EXPECT_TRUE(app.Checking.Record().Checks()[1].Outcome == TCheckOutcome::Won);
}

TEST(Paste, APartBeforeTheLastIsOnlyRecorded)
{
    TChecked app;
    const std::vector<TCardNumber> part{{"111111"}, {"455756"}};
    app.Checking.CheckPasted(part, false);
    EXPECT_EQ(app.Entries(), (std::vector<std::string>{"111111", "455756"}));
    EXPECT_TRUE(app.Prompts.Sounds.empty());
    EXPECT_EQ(app.View.Entry, "");
    EXPECT_EQ(app.View.RecordChanges, 0);
}

TEST(Paste, NothingPastedChecksNothing)
{
    TChecked app;
    // Even as the final part, an empty list has no last number to show or sound.
    app.Checking.CheckPasted({}, true);
    EXPECT_TRUE(app.Entries().empty());
    EXPECT_TRUE(app.Prompts.Sounds.empty());
}

// Text pasted into the entry: several numbers go to the record when the
// user takes the offer; one number, or none, stays the entry's paste.
struct TEntryPasteCase {
    const char* Text;
    bool Several;
};

TEST(EntryPaste, SeveralNumbersAreOfferedToTheRecord)
{
    const TEntryPasteCase cases[] = {
        {"246801 135797", true}, {"246801\r\n135797\r\n", true}, {"1\t2", true},
        {"\x82\x51\x82\x53\x82\x55 73", true},  // full-width ２４６ and 73
        {"246801", false},     {" 246801\r\n", false}, {"", false},
        {"24-68", false},      {"abc def", false},
    };
    for (const TEntryPasteCase& c : cases) {
        EXPECT_EQ(HoldsSeveralNumbers(c.Text), c.Several) << c.Text;
        TChecked app;
        app.Prompts.Answers.push_back(TAnswer::Yes);
        EXPECT_EQ(app.Checking.OfferRecordPaste(c.Text), c.Several) << c.Text;
        EXPECT_EQ(app.Prompts.Questions.size(), c.Several ? 1u : 0u) << c.Text;
        // The offer checks nothing itself: the record's paste does.
        EXPECT_TRUE(app.Entries().empty());
    }
}

TEST(EntryPaste, TheOfferNamesTheCountAndDefaultsToYes)
{
    TChecked app;
    app.Prompts.Answers.push_back(TAnswer::No);
    EXPECT_FALSE(app.Checking.OfferRecordPaste("246801 135797 73"));
    ASSERT_EQ(app.Prompts.Questions.size(), 1u);
    const TQuestion& asked = app.Prompts.Questions[0];
    EXPECT_EQ(asked.Kind, TQuestionKind::YesNo);
    EXPECT_EQ(asked.Default, TAnswer::Yes);
    EXPECT_NE(asked.Text.find("番号が 3 件"), std::string::npos) << asked.Text;
    EXPECT_NE(asked.Text.find("「貼り付けて確認」"), std::string::npos) << asked.Text;
}

TEST(Read, AConfirmedCardIsRecordedWithItsImageAndLeavesTheEntry)
{
    TChecked app;
    app.Checking.EntryEdited("12");
    app.Checking.CheckRead({"455756"}, "/tmp/𠮷/𠮷野家.png");
    app.Checking.CheckRead({""}, "/tmp/𠮷/𠮷野家.png");  // nothing read: nothing recorded
    ASSERT_EQ(app.Entries(), std::vector<std::string>{"455756"});
    const TRecordedCheck& check = app.Checking.Record().Checks()[0];
    EXPECT_TRUE(check.Outcome == TCheckOutcome::Won);
    EXPECT_EQ(check.Source, "/tmp/𠮷/𠮷野家.png");  // the host's name, which CP932 lacks
    EXPECT_EQ(RecordListLine(check), "10:20:30　455756　１等 当せん（画像から読み取り：𠮷野家.png）");
    EXPECT_EQ(app.View.RecordChanges, 1);
    EXPECT_EQ(app.Checking.Entry(), "12");
    EXPECT_EQ(app.View.Entry, "");
    EXPECT_TRUE(app.Prompts.Sounds.empty());
}

TEST(AutoCheck, TheMenuWritesTheStartUpDoesNot)
{
    TChecked app;
    // Taken after the start, so the comparisons below see just what the two auto-check calls
    // write.
    const std::string before = app.Read("tavinko.ini");
    app.Checking.StartAutoCheck(4, app.Document.SettingsPath());
    EXPECT_EQ(app.Read("tavinko.ini"), before);
    EXPECT_EQ(app.View.AutoTick, 4);
    app.Checking.ChooseAutoCheck(3);
    // The whole file is compared: choosing a count adds one line at the end and leaves the rest as
    // it was.
    EXPECT_EQ(app.Read("tavinko.ini"), before + "Auto=3\r\n");
    EXPECT_EQ(app.View.AutoTick, 3);
    EXPECT_EQ(app.Checking.AutoCheckDigits(), 3);
}

} // namespace

namespace {

constexpr std::size_t Untouched = 99;

struct TKeypadCase {
    const char* Name;
    const char* Entry;
    std::size_t SelStart, SelLength;
    int Digit;
    const char* Text;  // the entry after it; the caret behind the digit
    std::size_t Caret;                 // Untouched: the view's caret was not set
    std::vector<std::string> Checked;  // by the digit, with auto-check at six digits
};

class Keypad : public testing::TestWithParam<TKeypadCase> {};

TEST_P(Keypad, PutsInTheDigitAsTheRuleSaysAndChecksOnceWhenDue)
{
    const TKeypadCase& c = GetParam();
    TChecked app;
    app.Checking.StartAutoCheck(6, app.Document.SettingsPath());
    app.Checking.EntryEdited(c.Entry);
    app.View.Entry = c.Entry;
    app.View.Caret = Untouched;
    const std::size_t before = app.Entries().size();
    app.Checking.KeypadDigit(c.Digit, c.SelStart, c.SelLength);
    EXPECT_EQ(app.Checking.Entry(), c.Text);
    EXPECT_EQ(app.View.Entry, c.Text);
    EXPECT_EQ(app.View.Caret, c.Caret);
    const std::vector<std::string> entries = app.Entries();
    EXPECT_EQ(std::vector<std::string>(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end()),
              c.Checked);
    EXPECT_EQ(app.View.DigitCaption, *DigitCountCaption(std::string_view(c.Text).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Digits, Keypad,
    testing::Values(TKeypadCase{"AtTheEnd", "4557", 4, 0, 5, "45575", 5, {}},
                    TKeypadCase{"InTheMiddle", "4556", 3, 0, 7, "45576", 4, {}},
                    TKeypadCase{"CompletesAnAutoCheck", "45575", 5, 0, 6, "455756", 6, {"455756"}},
                    TKeypadCase{"ReplacesTheSelection", "834131", 0, 6, 7, "7", 1, {}},
                    // A full entry with nothing selected takes none: no change, no check.
                    TKeypadCase{"FullEntryUnchanged", "834131", 6, 0, 7, "834131", Untouched, {}}),
    [](const testing::TestParamInfo<TKeypadCase>& info) { return std::string(info.param.Name); });


// A 2025-like set whose 特別賞 is for C組 only, and the 2020 特等 with a 組
// listed for each number.
TPrizeTable KumiTable()
{
    TPrizeTable table;
    table.Rows = {{Cp932("１等"), 6, {"176357"}, ""},
                  {Cp932("特別賞"), 5, {"71632", "56540"}, "", {"C", -1, {}}},
                  {Cp932("特等"), 6, {"854381", "301532"}, "", {"", -1, {"B1246", "B1231"}}}};
    return table;
}

struct TKumiChecked : TChecked {
    TKumiChecked() { Document.New(KumiTable()); }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> lines;
        for (const TRecordedCheck& check : Checking.Record().Checks())
            lines.push_back(CardNumberShown(check.Number) + ' ' + ResultText(check));
        return lines;
    }
};

struct TKumiTypedCase {
    const char* Name;
    std::string Kumi;    // UTF-8, as typed into the 組 field
    std::string Number;
    std::string Spoken;  // UTF-8
    TSlotMark Special;   // the mark of the 特別賞 field of 56540
    TSlotMark Grand;     // the mark of the 特等 field of 854381
    std::string Focus;
};

class KumiTyped : public testing::TestWithParam<TKumiTypedCase> {};

TEST_P(KumiTyped, JudgesTheDigitsWithTheKumi)
{
    const TKumiTypedCase& c = GetParam();
    TKumiChecked app;
    ASSERT_TRUE(app.View.KumiShown);
    app.Checking.KumiEdited(Cp932(c.Kumi));
    app.Checking.EntryEdited(c.Number);
    app.Checking.Check();
    EXPECT_EQ(app.View.Spoken, Cp932(c.Spoken));
    EXPECT_EQ(app.View.Marks[1][1], c.Special);
    EXPECT_EQ(app.View.Marks[2][0], c.Grand);
    EXPECT_EQ(app.View.Focus, c.Focus);
    // A 組 is one card's: the field is empty for the next.
    EXPECT_EQ(app.View.Kumi, "");
    app.Checking.EntryEdited("176357");
    app.Checking.Check();
    EXPECT_EQ(app.Checking.Record().Checks().back().Number.Group, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KumiTyped,
    testing::Values(
        TKumiTypedCase{"TheKumiOfTheCondition", "C08", "156540", "C08組 156540 特別賞 当せん", smHit, smMiss, "entry"},
        TKumiTypedCase{"AFullWidthKumiWithItsWord", "ｃ０８組", "156540", "C08組 156540 特別賞 当せん", smHit, smMiss,
                       "entry"},
        TKumiTypedCase{"AnotherLetter", "B12", "156540", "B12組 156540 特別賞は C組のみ（このはがきは B12組）",
                       smNearMiss, smMiss, "entry"},
        TKumiTypedCase{"NoKumiAsksForIt", "", "156540", "156540 組を確かめてください（特別賞は C組のみ）", smPossible,
                       smMiss, "kumi"},
        TKumiTypedCase{"NoKumiTextAsksForIt", "??", "156540", "156540 組を確かめてください（特別賞は C組のみ）",
                       smPossible, smMiss, "kumi"},
        TKumiTypedCase{"TheListedKumi", "B1246", "854381", "B1246組 854381 特等 当せん", smMiss, smHit, "entry"},
        TKumiTypedCase{"TheKumiOfAnotherNumber", "B1231", "854381",
                       "B1231組 854381 特等は B1246組のみ（このはがきは B1231組）", smMiss, smNearMiss, "entry"},
        TKumiTypedCase{"AnyKumiForTheFirstPrize", "A01", "176357", "A01組 176357 １等 当せん", smMiss, smMiss, "entry"}),
    [](const testing::TestParamInfo<TKumiTypedCase>& info) { return std::string(info.param.Name); });

TEST(Kumi, PastedNumbersAreJudgedWithTheirKumi)
{
    TKumiChecked app;
    const TPastedNumbers pasted = ParsePastedNumbers(Cp932("B12組 156540\nC08組156540\n854381"));
    app.Checking.CheckPasted(pasted.Numbers);
    EXPECT_EQ(app.Shown(), (std::vector<std::string>{Cp932("B12組 156540 特別賞は C組のみ（このはがきは B12組）"),
                                                     Cp932("C08組 156540 特別賞 当せん"),
                                                     Cp932("854381 組を確かめてください（特等は B1246組のみ）")}));
    EXPECT_EQ(app.View.Focus, "kumi");
    // The last one, checked as typed, had its 組 in the field.
    const TPastedNumbers last = ParsePastedNumbers(Cp932("B1246組 854381"));
    app.Checking.CheckPasted(last.Numbers);
    EXPECT_EQ(app.Shown().back(), Cp932("B1246組 854381 特等 当せん"));
    EXPECT_EQ(app.View.Entry, "854381");
    EXPECT_EQ(app.View.Focus, "entry");
}

TEST(Kumi, TheFieldStandsOnlyForATableWithACondition)
{
    TKumiChecked app;
    EXPECT_TRUE(app.View.KumiShown);
    app.Checking.KumiEdited("C08");
    app.Document.New(TableOf2004({}));
    EXPECT_FALSE(app.View.KumiShown);
    // What was typed for the other table counts for nothing here.
    app.Checking.EntryEdited("455756");
    app.Checking.Check();
    EXPECT_EQ(app.Checking.Record().Checks().back().Number, (TCardNumber{"455756"}));
    // A 2004 set pasted with a 組 keeps it in the record, as the paste gave it.
    app.Checking.CheckPasted(ParsePastedNumbers(Cp932("12組455756")).Numbers);
    EXPECT_EQ(app.Checking.Record().Checks().back().Number, (TCardNumber{"455756", "12"}));
}

} // namespace
