#pragma once
// Rate codes of the monitor link: 115200 divided by the rate, rounded.

namespace lunet {

// The rate of a code of the table; any other value is taken as a rate.
int rateForCode(int code);
// The code of a rate of the table; any other rate is its own code.
int codeForRate(int bitsPerSecond);

}  // namespace lunet
