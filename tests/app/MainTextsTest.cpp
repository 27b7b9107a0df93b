// The texts of the main window's boxes that follow a rule.

#include "app/MainTexts.h"

#include <gtest/gtest.h>

namespace {

struct TStopCase {
    const char* Message;
    const char* Shown;
};

class ExceptionDisplay : public testing::TestWithParam<TStopCase> {};

TEST_P(ExceptionDisplay, AddsAFullStopAfterACharacterSortingAfterIt)
{
    EXPECT_EQ(ExceptionDisplayText(GetParam().Message), GetParam().Shown);
}

// A double-byte character counts by its first CP932 byte: 82 and 81 sort after ".".
INSTANTIATE_TEST_SUITE_P(Messages, ExceptionDisplay,
                         testing::Values(TStopCase{"", ""}, TStopCase{"disk full", "disk full."},
                                         TStopCase{"done.", "done."}, TStopCase{"done!", "done!"},
                                         TStopCase{"a,", "a,"}, TStopCase{"error 5", "error 5."},
                                         TStopCase{"'abc' は整数ではありません", "'abc' は整数ではありません."},
                                         TStopCase{"終わり。", "終わり。."}, TStopCase{"😀", "😀."}));

} // namespace
