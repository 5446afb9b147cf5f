/*
 * Chooses a fixed-pitch font by checking what the system really matched, then sizes it in pixels.
 */
#include "petrel/shell/qt/view_font.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace petrel {

QFont viewFont(int pointSize, int dotsPerInch)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // 10 points at 96 dots per inch give 960 / 72 = 13 pixels, rounded down.
    font.setPixelSize(qMax(1, pointSize * dotsPerInch / 72));
    return font;
}

}  // namespace petrel
