#pragma once
// An editor colour as Qt paints it.

#include "plover51/editor/editor_settings.h"

#include <QColor>

namespace plover51 {

inline QColor toQColor(Rgb c) { return QColor(c.red, c.green, c.blue); }

}  // namespace plover51
