// The core's messages wait until the burst is over and come once per place
// within a run.
#include "program.h"

namespace petrel::testing {
namespace {

using core51::MessageKind;

// The jump offset FC is -4, counted from address 4 after the SJMP, so the loop returns to 0.
const SourceFile kPushLoop{"/p/push.a51",
                           {{"loop:   PUSH ACC", {0xC0, 0xE0}},     // 0000
                            {"        SJMP loop", {0x80, 0xFC}}}};  // 0002

class PetrelSimMessages : public SessionTest {
protected:
    // TakeMessages hands over the waiting messages and leaves none behind, so each call of texts()
    // shows only what came since the last one.
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const SessionMessage &m : sim.TakeMessages())
            out.push_back(m.text);
        return out;
    }
};

// Over a thousand pushes wrap SP round several times: every lap passes the
// limit again, at the same instruction.
TEST_F(PetrelSimMessages, ARunawayPushLoopShowsItsStackMessageOncePerRun)
{
    struct Case {
        int processorType;
        const char *text;
    };
    // The number in the text follows the processor type. PUSH raises SP before it stores, so from
    // 07H the 121st push is the first to reach address 128.
    for (const Case c : {Case{0, "PUSH accessed unavialable memory (128) at addr: 0."},
                         Case{1, "PUSH accessed unavialable memory (256) at addr: 0."}}) {
        SCOPED_TRACE(c.processorType);
        sim.SetProcessorType(c.processorType);
        assemble(sim, kPushLoop);
        sim.Start();
        sim.Continue();
        runSlices(sim, 20);
        const std::vector<SessionMessage> messages = sim.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::StackOverflow);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_FALSE(sim.HasMessages());
        // Twenty more slices pass the same instruction again without a message, since it was
        // already reported in this run.
        runSlices(sim, 20);
        EXPECT_TRUE(texts().empty());
        EXPECT_TRUE(sim.IsRunning());  // the run goes on

        // A new run shows it again.
        sim.Break();
        sim.RunSlice();
        sim.Continue();
        runSlices(sim, 20);
        EXPECT_EQ(texts(), std::vector<std::string>{c.text});
    }
}

TEST_F(PetrelSimMessages, EachPlaceShowsItsOwnMessage)
{
    // A5 is the undefined opcode, and the SJMP at 2 leads back to 0, so both places are passed on
    // every lap. The messages differ only in address: one report per kind would lose the second.
    assemble(sim, SourceFile{"/p/bad.a51", {{"        DB 0A5H,0A5H", {0xA5, 0xA5}}, {"        SJMP 0", {0x80, 0xFC}}}});
    sim.Start();
    sim.Continue();
    runSlices(sim, 5);
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"Undefined instruction at address 0", "Undefined instruction at address 1"}));
}

TEST_F(PetrelSimMessages, TheWrapMessageComesOncePerRun)
{
    // After the NOP at FFFFH the counter returns to 0, where the LJMP leads up again. The program
    // therefore wraps on every second instruction, yet one message is expected.
    assemble(sim,
             SourceFile{"/p/wrap.a51",
                        {{"        LJMP 0FFFFH", {0x02, 0xFF, 0xFF}},
                         {"        ORG 0FFFFH", {}, 0xFFFF},
                         {"        NOP", {0x00}}}});
    sim.Start();
    sim.Continue();
    runSlices(sim, 3);
    const std::vector<SessionMessage> messages = sim.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::ProgramCounterWrap);
    EXPECT_EQ(messages[0].text, "Program counter wrapped around from 0xFFFF to 0x0000");
}

// Each step is a run of its own.
TEST_F(PetrelSimMessages, EveryStepShowsItsMessage)
{
    assemble(sim, SourceFile{"/p/bad.a51", {{"        DB 0A5H", {0xA5}}}});
    sim.Start();
    for (int i = 0; i < 2; ++i) {
        // A step moves the counter past the bad byte, so it is set back each time to execute the
        // same place again. Within a single run the repeats would stay silent.
        sim.SetPC(0);
        sim.StepInto();
        EXPECT_EQ(texts(), std::vector<std::string>{"Undefined instruction at address 0"});
    }
    sim.SetPC(0);
    sim.StepOver();
    EXPECT_EQ(texts(), std::vector<std::string>{"Undefined instruction at address 0"});
}

}  // namespace
}  // namespace petrel::testing
