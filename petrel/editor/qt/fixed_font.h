#pragma once
// The font of the stand-alone IDE's views: Courier New, fixed pitch, of a
// point size at a resolution; where Courier New is missing, the system's
// fixed-pitch font of the same size.

#include <QFont>

namespace petrel {

QFont fixedPitchFont(int pointSize, int dotsPerInch);

}  // namespace petrel
