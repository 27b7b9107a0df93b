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
    app.Checking.CheckPasted({}, true);
    EXPECT_TRUE(app.Entries().empty());
    EXPECT_TRUE(app.Prompts.Sounds.empty());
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
    const std::string before = app.Read("tavinko.ini");
    app.Checking.StartAutoCheck(4, app.Document.SettingsPath());
    EXPECT_EQ(app.Read("tavinko.ini"), before);
    EXPECT_EQ(app.View.AutoTick, 4);
    app.Checking.ChooseAutoCheck(3);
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

} // namespace
