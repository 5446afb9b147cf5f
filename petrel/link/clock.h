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

// What the board link waits for before its next step can do anything: bytes
// on its line, a time, either, or neither (only the user can go on then).
struct LinkWait {
    bool line = false;  // bytes arriving on the line
    Millis after = -1;  // milliseconds from now; -1: no time
    bool operator==(const LinkWait &) const = default;
};

}  // namespace petrel
