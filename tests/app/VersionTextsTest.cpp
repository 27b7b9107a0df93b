/*
 * Checks the version texts and the way to the home page. One table runs addresses through
 * IsWebAddress; another scripts the user's answer in a recording prompt, calls VisitHomePage, and
 * then reads back which question was asked and which addresses were opened. An address is opened
 * only when the answer is yes and it also passes as a web address.
 */
#include "AppFixture.h"
#include "app/Product.h"
#include "app/VersionTexts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

TEST(VersionTextsTest, TheVersionLineShowsTheProductsVersion)
{
    EXPECT_TRUE(VersionTexts().Version.ends_with(ProductVersion));
    EXPECT_TRUE(VersionTexts().Name.starts_with(ProductNameUtf8));
    EXPECT_TRUE(IsWebAddress(HomePageAddress()));
}

struct TAddressCase {
    std::string_view Address;
    bool Web;
};

// The address cases get no name generator, so their tests are only numbered; the printed address
// tells which one failed.
std::ostream& operator<<(std::ostream& os, const TAddressCase& c) { return os << c.Address; }

class WebAddressTest : public testing::TestWithParam<TAddressCase> {};

TEST_P(WebAddressTest, OnlyHttpAndHttpsWithAHost)
{
    EXPECT_EQ(IsWebAddress(GetParam().Address), GetParam().Web);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    testing::Values(TAddressCase{"https://tavinko.example.jp/index.html", true},
                    TAddressCase{"http://tavinko.example.jp/", true}, TAddressCase{"HTTPS://tavinko.example.jp/", true},
                    TAddressCase{"HTTP://example.jp", true}, TAddressCase{"https://example.jp?q=1", true},
                    TAddressCase{"file:///etc/passwd", false}, TAddressCase{"file:///C:/Windows/notepad.exe", false},
                    TAddressCase{"javascript:alert(1)", false}, TAddressCase{"mailto:info@tavinko.example.jp", false},
                    TAddressCase{"ftp://tavinko.example.jp/", false}, TAddressCase{"http:tavinko", false},
                    TAddressCase{"https://", false}, TAddressCase{"https:///path", false},
                    TAddressCase{"/usr/bin/xterm", false}, TAddressCase{"C:\\tavinko.bat", false},
                    TAddressCase{"https://tavinko example.jp/", false}, TAddressCase{"https://example.jp/a\tb", false},
                    TAddressCase{"https://example.jp/\x7f", false}, TAddressCase{"https://example.jp/\"x", false},
                    TAddressCase{"https://例え.jp/", false}));

struct TVisitCase {
    const char* Name;
    std::string_view Address;
    // Replies handed out by the recording prompt; an empty queue plays a box closed without an
    // answer.
    std::deque<TAnswer> Answers;
    bool Opened;
};

std::ostream& operator<<(std::ostream& os, const TVisitCase& c) { return os << c.Name; }

class VisitHomePageTest : public testing::TestWithParam<TVisitCase> {};

TEST_P(VisitHomePageTest, AsksTheApplicationsQuestionThenOpensOnlyAWebAddressOnYes)
{
    const TVisitCase& c = GetParam();
    TRecordingPrompts prompts;
    prompts.Answers = c.Answers;
    VisitHomePage(prompts, c.Address);

    // Has to stop the test on failure, because the next line takes the first question by index.
    // The question comes first even for an address that is then refused.
    ASSERT_EQ(prompts.Questions.size(), 1u);
    const TQuestion& asked = prompts.Questions[0];
    EXPECT_EQ(asked.Text, "Velmora Home Page にアクセスしますか？");
    EXPECT_EQ(asked.Kind, TQuestionKind::YesNo);
    EXPECT_EQ(asked.Default, TAnswer::Yes);
    EXPECT_EQ(asked.Scope, TBoxScope::Application);
    // Comparing the whole list also catches an address opened twice or one altered on the way.
    EXPECT_EQ(prompts.OpenedAddresses,
              c.Opened ? std::vector<std::string>{std::string(c.Address)} : std::vector<std::string>{});
}

// Tests are named by index because the labels contain spaces, which GoogleTest does not accept in
// a test name; the label still appears through operator<<.
INSTANTIATE_TEST_SUITE_P(
    Answers, VisitHomePageTest,
    testing::Values(TVisitCase{"yes", "https://tavinko.example.jp/", {TAnswer::Yes}, true},
                    TVisitCase{"no", "https://tavinko.example.jp/", {TAnswer::No}, false},
                    TVisitCase{"closed", "https://tavinko.example.jp/", {}, false},
                    TVisitCase{"yes to a file address", "file:///etc/passwd", {TAnswer::Yes}, false}),
    [](const testing::TestParamInfo<TVisitCase>& info) { return std::to_string(info.index); });

} // namespace
