#pragma once
// The document of an object or library file: the IDE claims such files so
// that no other template opens them, and takes nothing in.

#include "platform/qt/document.h"

namespace plover51 {

class ZObjectDoc : public platform::Document {
public:
    using platform::Document::Document;

    bool openDocument(const QString &) override
    {
        setModified(false);
        return true;
    }
    bool canClose() override { return true; }
};

}  // namespace plover51
