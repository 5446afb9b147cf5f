// The millisecond tick that the board link's timing runs on: the steady
// clock in the program, a clock the test moves by hand in tests.
#pragma once

#include <cstdint>

namespace petrel {

using Millis = std::int64_t;

class Clock {
public:
    virtual ~Clock();
    virtual Millis Now() const = 0;
};

// Milliseconds of the system's steady clock.
Clock &SteadyClock();

}  // namespace petrel
