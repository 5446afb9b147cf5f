// The processor code the IDE derives from the "Processor" option.

#include "toolchain/tovan51/tovan51.h"

#include <gtest/gtest.h>

namespace {

TEST(Tovan51ProcessorCode, FollowsTheProcessorOption)
{
    struct Case {
        int option;
        ProcessorCode code;
    };
    // Several options share a code: 32 goes with 52, and 535 with 515. Numbers outside the known
    // ones, including 0 and the negative -52, must fall to ProcessorOther.
    for (Case c : {Case{32, Processor52}, Case{52, Processor52}, Case{320, Processor320}, Case{515, Processor515},
                   Case{535, Processor515}, Case{537, Processor537}, Case{51, ProcessorOther}, Case{31, ProcessorOther},
                   Case{0, ProcessorOther}, Case{-52, ProcessorOther}})
        EXPECT_EQ(processorCodeFor(c.option), c.code) << c.option;
}

}  // namespace
