/*
 * Runs DrainOutputQueue against a real message queue under both policies, then against a
 * hand-written getter that breaks its promise. The drain sees a queue only through a callback that
 * fills a buffer, returns whether it delivered something and says through `more` that the current
 * line continues.
 */
#include "plover51/output/output_drain.h"

#include "platform/recording_router.h"
#include "toolchain/common/output_msg_queue.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace plover51;

namespace {

// A real output queue, as the assembler and the linker keep one.
struct Queue {
    explicit Queue(toolchain::OutputMsgPolicy policy) : queue(policy) { queue.setNotify(7, 1328); }
    OutputQueueGetter getter()
    {
        // The lambda holds `this`, so a getter must not outlive the Queue it came from.
        return [this](char *buffer, unsigned size, int &more) { return queue.get(buffer, size, more); };
    }
    platform::RecordingRouter router;
    toolchain::OutputMsgQueue queue;
};

}  // namespace

TEST(OutputDrain, EachQueuedLineShowsOnItsOwnLineAndPiecesJoin)
{
    const std::string longLine(9000, 'x');  // three pieces of a 4096-byte buffer
    const struct {
        const char *name;
        std::vector<std::string> lines;
        std::string text;
    } cases[] = {
        {"empty", {}, ""},
        {"two lines", {"Assembling main.asm", "0 errors"}, "Assembling main.asm\n0 errors\n"},
        {"one line in pieces", {longLine}, longLine + "\n"},
        {"pieces, then a line", {longLine, "done"}, longLine + "\ndone\n"},
    };
    for (auto policy : {toolchain::OutputMsgPolicy::Assembler, toolchain::OutputMsgPolicy::Linker}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            Queue q(policy);
            for (const std::string &line : c.lines)
                q.queue.queue(line);
            EXPECT_EQ(DrainOutputQueue(q.getter()), c.text);
            EXPECT_TRUE(q.queue.empty());
        }
    }
}

TEST(OutputDrain, AQueueThatFlagsMoreAndThenHasNothingEndsTheLine)
{
    int calls = 0;
    const OutputQueueGetter liar = [&calls](char *buffer, unsigned, int &more) {
        // The first call delivers "cut" with `more` set, and later calls return 0 without touching
        // the buffer or `more`. The drain must take that 0 as the end of the line and still add
        // the newline.
        if (++calls > 1)
            return 0;
        std::strcpy(buffer, "cut");
        more = 1;
        return 1;
    };
    EXPECT_EQ(DrainOutputQueue(liar), "cut\n");
}
