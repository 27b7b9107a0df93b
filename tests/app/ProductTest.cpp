/*
 * Checks that the product name is an exact run of CP932 bytes and that the file version holds
 * three dots, thus four parts.
 */
#include "app/Product.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Product, NameIsCp932OfTheUtf8Name)
{
    EXPECT_EQ(ProductName(), std::string("\x83\x5E\x83\x72\x83\x93\x83\x52"));
}

TEST(Product, FileVersionHasFourParts)
{
    const std::string_view version = ProductFileVersion();
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
}
