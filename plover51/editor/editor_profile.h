#pragma once
// The editor settings in the profile: each section's 22 values, read with
// their defaults.

#include "plover51/editor/editor_settings.h"

namespace plover51 {

EditorSettings ReadEditorSettings(EditorSection section);
void WriteEditorSettings(EditorSection section, const EditorSettings &settings);
// At start-up: every section read and written back, so that each of its
// values exists afterwards.
void LoadEditorSettings();

}  // namespace plover51
