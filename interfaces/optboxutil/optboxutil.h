#pragma once
// The option-string and folder-selection library: the option-string access
// (Qt-free, property_string.h) and the folder selection dialog.

#include "interfaces/optboxutil/export.h"
#include "interfaces/optboxutil/property_string.h"

#include <cstddef>

// The caption of the next folder selections; null keeps the current one.
OPTBOXUTIL_API void SetDlgSelDirTitle(const char *title);

// Lets the user choose a folder, modal to the active window. Nonzero with the
// folder, ending in '/', in path; 0 when the user cancels, when the folder
// does not fit the buffer, or without a QApplication.
OPTBOXUTIL_API int GetDlgSelDirPath(char *path, std::size_t size);
