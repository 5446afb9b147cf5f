/*
 * Provides a shared environment, built on the first request, and limits the tab width and font
 * size an environment reports to their allowed ranges.
 */
#include "petrel/editor/editor_environment.h"

#include <algorithm>

namespace petrel {

EditorEnvironment::~EditorEnvironment() = default;

EditorEnvironment &EditorEnvironment::standard()
{
    // Initialised once, even if several threads call at the same time.
    static EditorEnvironment environment;
    return environment;
}

int clampedTabWidth(const EditorEnvironment &environment)
{
    return std::clamp(environment.tabWidth(), EditorEnvironment::kMinTabWidth, EditorEnvironment::kMaxTabWidth);
}

int clampedFontSize(const EditorEnvironment &environment)
{
    return std::clamp(environment.fontSize(), EditorEnvironment::kMinFontSize, EditorEnvironment::kMaxFontSize);
}

}  // namespace petrel
