/*
 * Builds a fixed-pitch font sized in pixels from points and resolution, so that 10 points at 96
 * dots per inch become 13 pixels.
 */
#include "petrel/editor/qt/fixed_font.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace petrel {

QFont fixedPitchFont(int pointSize, int dotsPerInch)
{
    const int pixels = std::max(1, static_cast<int>(std::lround(pointSize * dotsPerInch / 72.0)));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    const QFontInfo info(font);
    // QFontInfo describes the font actually matched, so a substitute for the requested family is
    // noticed here.
    if (info.family() != font.family() || !info.fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace petrel
