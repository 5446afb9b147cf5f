/*
 * Pins the mapping between small rate codes and line rates in both directions, and checks that
 * values outside the table, such as 56000 or 13, come back unchanged from either conversion.
 */
#include "rate_codes.h"

#include <gtest/gtest.h>

using namespace lunet;

TEST(RateCodes, TableCodesGoBothWays)
{
    const struct {
        int code;
        int rate;
    } table[] = {
        {1, 115200}, {2, 57600},  {3, 38400},  {4, 28800}, {5, 23040}, {6, 19200}, {7, 16457}, {8, 14400},
        {9, 12800},  {10, 11520}, {11, 10473}, {12, 9600}, {24, 4800}, {48, 2400}, {96, 1200},
    };
    for (const auto &c : table) {
        EXPECT_EQ(rateForCode(c.code), c.rate) << c.code;
        EXPECT_EQ(codeForRate(c.rate), c.code) << c.rate;
    }
}

TEST(RateCodes, OtherValuesAreRates)
{
    for (int value : {56000, 128000, 256000, 13, 0}) {
        EXPECT_EQ(rateForCode(value), value);
        EXPECT_EQ(codeForRate(value), value);
    }
}
