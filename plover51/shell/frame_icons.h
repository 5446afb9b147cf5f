#pragma once
// The main IDE's own icons, drawn for it as SVG and built into the program.

#include <QIcon>
#include <QString>

namespace plover51 {

// The toolbar icon of that name; a null icon for a name the set lacks.
QIcon FrameIcon(const QString &name);
QIcon ApplicationIcon();

}  // namespace plover51
