/*
 * Supplies one shared default host, built on first use.
 */
#include "petrel/editor/qt/source_view_host.h"

namespace petrel {

SourceViewHost::~SourceViewHost() = default;

SourceViewHost &SourceViewHost::none()
{
    static SourceViewHost host;
    return host;
}

}  // namespace petrel
