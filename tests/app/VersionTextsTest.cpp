#include "Product.h"
#include "VersionTexts.h"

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

} // namespace
