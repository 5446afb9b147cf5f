/*
 * Exposes the linker as plain calls over one shared state, which holds the link settings and the
 * queue of progress lines. The setters change what the next link uses, a link pushes its progress
 * into the queue, and the caller drains that queue separately. Parsing an error file needs none of
 * this state.
 */
#include "toolchain/trellis51/trellis51.h"

#include "link.h"
#include "output.h"
#include "toolchain/common/output_msg_queue.h"

#include "platform/export_guard.h"

namespace {

// The library's state between calls.
struct State {
    trellis::LinkSettings settings;
    toolchain::OutputMsgQueue queue{toolchain::OutputMsgPolicy::Linker};
};

State &state()
{
    // Built on the first call that needs it, then kept until the program ends.
    static State s;
    return s;
}

}  // namespace

int Melk51SetNotifyOutputMsg(platform::WindowHandle window, unsigned int message)
{
    return platform::guardExport(0, [&] { return state().queue.setNotify(window, message); });
}

int Melk51SetStartAddresses(const std::vector<std::uint32_t> &addresses)
{
    // A list shorter than five changes no address; entries past the fifth are ignored.
    if (addresses.size() < 5)
        return 0;
    for (std::size_t i = 0; i < 5; ++i)
        state().settings.starts[i] = addresses[i];
    return 1;
}

void Melk51GenerateDebugInfo(int generate) { state().settings.debugInfo = generate != 0; }

void Melk51OutputMsgLevel(int level) { state().settings.messageLevel = level; }

int Melk51Link(std::string hexFile, const std::vector<std::string> &inputs)
{
    // A link that meets an exception (memory running out) has failed: one error.
    return platform::guardExport(1, [&] {
        State &s = state();
        const trellis::LinkOutcome outcome =
            trellis::link(hexFile, inputs, s.settings, [&s](std::string text) { s.queue.queue(std::move(text)); });
        // A raised level lasts for one link that gets as far as its outputs: after level 4, the
        // next link reports at 1. A link stopped earlier keeps the level for the retry.
        if (outcome.reachedOutputs)
            s.settings.messageLevel = 1;
        return int(outcome.errors.size());
    });
}

int Melk51GetOutputMsg(char *buffer, unsigned int size, int &more)
{
    return platform::guardExport(0, [&] { return state().queue.get(buffer, size, more); });
}

std::optional<toolchain::ErrorList> Melk51ParseErrorFile(std::string_view text)
{
    return platform::guardExport(std::nullopt, [&] { return trellis::parseErrorFile(text); });
}
