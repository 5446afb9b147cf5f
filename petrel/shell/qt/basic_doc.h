// The document of the output and simulator windows: it holds nothing; its
// views take their data from the program's one output list and simulator.
#pragma once

#include "platform/qt/document.h"

namespace petrel {

class CBasicDoc : public platform::Document {
public:
    using platform::Document::Document;
};

}  // namespace petrel
