// The font of the stand-alone IDE's views: Courier New, fixed pitch, of a
// point size at a resolution; where Courier New is missing, the system's
// fixed-pitch font of the same size.
#pragma once

#include <QFont>

namespace petrel {

QFont viewFont(int pointSize, int dotsPerInch);

}  // namespace petrel
