/*
 * Looks up one table in both directions: code 12 gives 9600, and 9600 gives 12. A value the table
 * lacks, such as 300, comes back unchanged from either function.
 */
#include "rate_codes.h"

namespace lunet {

namespace {
struct RateCode {
    int code;
    int rate;
};
constexpr RateCode kRates[] = {
    {1, 115200}, {2, 57600},  {3, 38400},  {4, 28800}, {5, 23040}, {6, 19200}, {7, 16457}, {8, 14400},
    {9, 12800},  {10, 11520}, {11, 10473}, {12, 9600}, {24, 4800}, {48, 2400}, {96, 1200},
};
}  // namespace

int rateForCode(int code)
{
    for (const RateCode &r : kRates)
        if (r.code == code)
            return r.rate;
    return code;
}

int codeForRate(int bitsPerSecond)
{
    for (const RateCode &r : kRates)
        if (r.rate == bitsPerSecond)
            return r.code;
    return bitsPerSecond;
}

}  // namespace lunet
