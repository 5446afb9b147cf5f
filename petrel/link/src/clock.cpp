/*
 * Supplies a shared monotonic clock in whole milliseconds, so intervals measured with it stay
 * right when the system's wall clock is changed.
 */
#include "petrel/link/clock.h"

#include <chrono>

namespace petrel {

Clock::~Clock() = default;

namespace {

class Steady final : public Clock {
public:
    Millis Now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace

Clock &SteadyClock()
{
    static Steady clock;
    return clock;
}

}  // namespace petrel
