#pragma once
// One link, start to end: read, resolve, place, patch, write.

#include "module.h"
#include "placement.h"
#include "reader.h"

#include <functional>
#include <string>
#include <vector>

namespace trellis {

struct LinkSettings {
    StartAddresses starts = DefaultStartAddresses;
    bool debugInfo = false;  // write the map file
    int messageLevel = 1;
    ReadLimits limits;
};

// Receives each progress text (the caller decides whether it is kept).
using ProgressSink = std::function<void(std::string)>;

struct LinkOutcome {
    Errors errors;
    bool reachedOutputs = false;  // the hex file was written (or tried)
};

LinkOutcome link(const std::string &hexPath, const std::vector<std::string> &inputs, const LinkSettings &settings,
                 const ProgressSink &progress);

// The stages after reading, over the modules read and the errors reading
// reported.
LinkOutcome linkModules(const std::string &hexPath, Modules modules, Errors errors, const LinkSettings &settings,
                        const ProgressSink &progress);

}  // namespace trellis
