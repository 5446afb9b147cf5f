/*
 * Paints the tree and tab icons with QPainter on transparent pixmaps. TreeImage centres a square
 * cell in the requested size, then splits on the list number: state lists get a dot with a sign,
 * the others a chip, page or folder from the helpers, which take their main proportions from the
 * cell. Among normal images the list number changes only the colour of the chip. ProjectTabIcon
 * starts from that chip and either dims it or adds a badge.
 */
#include "plover51/project/tree_images.h"

#include <QPainter>
#include <QPainterPath>

namespace plover51 {

namespace {

// The project node's chip in the colour of its kind of project.
QColor chipColour(int list)
{
    switch (list) {
    case ArchiveImages: return QColor(0x8a, 0x5a, 0x2b);
    case WizardImages: return QColor(0x6a, 0x3d, 0x9a);
    default: return QColor(0x1f, 0x4e, 0x8c);
    }
}

void drawChip(QPainter &p, const QRectF &r, const QColor &colour)
{
    const QRectF body = r.adjusted(r.width() * 0.22, r.height() * 0.12, -r.width() * 0.22, -r.height() * 0.12);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    const int pins = 4;
    // Each pin sits in the middle of its quarter of the body, at 1/8, 3/8, 5/8 and 7/8 of the
    // height; adding 0.5 also keeps the division in floating point. The pins come first so that
    // the body covers their inner ends.
    for (int i = 0; i < pins; ++i) {
        const qreal y = body.top() + body.height() * (i + 0.5) / pins;
        p.drawLine(QPointF(r.left() + 1, y), QPointF(body.left(), y));
        p.drawLine(QPointF(body.right(), y), QPointF(r.right() - 1, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(body, 1.5, 1.5);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(body.left() + body.width() * 0.3, body.top() + body.height() * 0.18), 1.0, 1.0);
}

void drawPage(QPainter &p, const QRectF &r, const QColor &paper, const QColor &lines)
{
    const QRectF page = r.adjusted(r.width() * 0.18, r.height() * 0.05, -r.width() * 0.18, -r.height() * 0.05);
    const qreal fold = page.width() * 0.35;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x5a, 0x64), 1));
    p.setBrush(paper);
    p.drawPath(outline);
    p.setPen(QPen(lines, 1));
    // Lines start at 40% of the height and step by 20%; the margin of 1.5 keeps out the one that
    // would fall on the bottom edge. A cell of 15 has a page 13.5 high and gets three lines, 5.4,
    // 8.1 and 10.8 below its top.
    for (qreal y = page.top() + page.height() * 0.4; y < page.bottom() - 1.5; y += page.height() * 0.2)
        p.drawLine(QPointF(page.left() + 2, y), QPointF(page.right() - 2, y));
}

void drawFolder(QPainter &p, const QRectF &r, const QColor &colour)
{
    const QRectF body = r.adjusted(1, r.height() * 0.25, -1, -r.height() * 0.1);
    QPainterPath tab;
    // The tab reaches as far below the body's top edge as above it. The body is drawn afterwards
    // and hides that lower half, so the two look joined.
    tab.addRoundedRect(QRectF(body.left(), body.top() - r.height() * 0.15, body.width() * 0.45, r.height() * 0.3), 1,
                       1);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour.darker(110));
    p.drawPath(tab);
    p.setBrush(colour);
    p.drawRoundedRect(body, 1, 1);
}

// Puts a badge in the lower right of the cell: a white minus on red for ExcludeFolderImage, a
// white plus on green for any other index. It has to follow drawFolder, which would otherwise
// paint over it.
void drawMark(QPainter &p, const QRectF &r, int index)
{
    const QRectF badge(r.right() - r.width() * 0.55, r.bottom() - r.height() * 0.55, r.width() * 0.5, r.height() * 0.5);
    p.setPen(Qt::NoPen);
    if (index == ExcludeFolderImage) {
        p.setBrush(QColor(0xc6, 0x28, 0x28));
        p.drawEllipse(badge);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(badge.left() + 2, badge.center().y()), QPointF(badge.right() - 2, badge.center().y()));
    } else {
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        p.drawEllipse(badge);
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(badge.center().x(), badge.top() + 2), QPointF(badge.center().x(), badge.bottom() - 2));
        p.drawLine(QPointF(badge.left() + 2, badge.center().y()), QPointF(badge.right() - 2, badge.center().y()));
    }
}

}  // namespace

QPixmap TreeImage(int list, int index, QSize size)
{
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from the edges puts one-pixel strokes along this border on pixel centres,
    // which keeps them sharp under antialiasing.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    // A square cell in the middle: the images keep their shape in the
    // wider lists.
    const qreal side = std::min(r.width(), r.height());
    // At 24 x 16, r is 23 by 15, so the side is 15 and the cell starts at x 4.5.
    const QRectF cell(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    // The state lists have the highest numbers, so one comparison separates them. An index must be
    // read together with its list: 0 draws the project chip in a normal list and nothing in a
    // state list.
    const bool states = list >= ExecutableStates;
    if (states) {
        const QRectF dot = cell.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
        if (index == ModifiedState) {
            p.setPen(QPen(QColor(0xb7, 0x1c, 0x1c), 1));
            p.setBrush(QColor(0xef, 0x53, 0x50));
            p.drawEllipse(dot);
            p.setPen(QPen(Qt::white, 1.4));
            p.drawLine(QPointF(dot.center().x(), dot.top() + 2), QPointF(dot.center().x(), dot.bottom() - 3.5));
            p.drawPoint(QPointF(dot.center().x(), dot.bottom() - 1.8));
        } else if (index == DebugInfoState) {
            p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 1));
            p.setBrush(QColor(0x66, 0xbb, 0x6a));
            p.drawEllipse(dot);
            p.setPen(QPen(Qt::white, 1.2));
            p.drawLine(QPointF(dot.left() + 2, dot.center().y()), QPointF(dot.center().x() - 0.5, dot.bottom() - 2.5));
            p.drawLine(QPointF(dot.center().x() - 0.5, dot.bottom() - 2.5), QPointF(dot.right() - 2, dot.top() + 2));
        }
        return image;
    }
    switch (index) {
    case ProjectImage: drawChip(p, cell, chipColour(list)); break;
    case ModuleImage: drawPage(p, cell, Qt::white, QColor(0x5c, 0x8d, 0xd6)); break;
    case ExcludeFolderImage:
    case GeneratedFolderImage:
        drawFolder(p, cell, QColor(0xf2, 0xc9, 0x4c));
        drawMark(p, cell, index);
        break;
    case ExcludedModuleImage:
        drawPage(p, cell, QColor(0xe4, 0xe4, 0xe4), QColor(0xa0, 0xa0, 0xa0));
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 1.5));
        p.drawLine(cell.topRight() + QPointF(-2, 3), cell.bottomLeft() + QPointF(2, -3));
        break;
    case GeneratedFileImage: drawPage(p, cell, QColor(0xe3, 0xf2, 0xfd), QColor(0x2e, 0x7d, 0x32)); break;
    // The assembler's outputs of a C module: the generated page in amber.
    case AssemblyGroupImage: drawPage(p, cell, QColor(0xff, 0xf3, 0xe0), QColor(0xef, 0x6c, 0x00)); break;
    default: break;
    }
    return image;
}

}  // namespace plover51

namespace plover51 {

QPixmap ProjectTabIcon(int icon)
{
    const bool active = icon == ActiveProjectIcon;
    QPixmap image = TreeImage(ExecutableImages, ProjectImage, QSize(16, 16));
    if (!active) {
        // The same chip, dimmed.
        QPixmap dimmed(image.size());
        // A new QPixmap has undefined content, so it is cleared before the chip is blended in. The
        // opacity applies only to what is drawn after it is set.
        dimmed.fill(Qt::transparent);
        QPainter p(&dimmed);
        p.setOpacity(0.45);
        p.drawPixmap(0, 0, image);
        return dimmed;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    return image;
}

}  // namespace plover51
