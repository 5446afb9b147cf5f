#pragma once
// What the chip's I/O notices brought, taken as the IDE's window takes
// them: the bytes in the order sent and each port value that came, in
// order.

#include "interfaces/vireo8031/vireo8031.h"
#include "platform/messages.h"

#include <string>
#include <utility>
#include <vector>

namespace vireotest {

struct IoNotices {
    std::string serial;
    std::vector<std::pair<unsigned, unsigned>> ports;  // (16 + n, value)

    // Takes every batch among the messages; one taken already brings
    // nothing new.
    void take(const std::vector<platform::Message> &posted)
    {
        for (const platform::Message &m : posted) {
            auto *batch = dynamic_cast<vireo8031::IoBatch *>(m.payload.get());
            if (m.wParam != VIREO8031_IO_BATCH || batch == nullptr)
                continue;
            const vireo8031::IoBatch::Content content = batch->Take();
            serial += content.serial;
            for (unsigned port = 0; port < 4; ++port)
                if (content.ports[port] >= 0)
                    ports.emplace_back(VIREO8031_IO_PORT0 + port, static_cast<unsigned>(content.ports[port]));
        }
    }
};

}  // namespace vireotest
