/*
 * Paints the small folder and drive pictures in code, as new pixmaps on each call.
 */
#include "petrel/find/qt/folder_images.h"

#include <QPainter>

namespace petrel {

namespace {

const QColor kOutline(96, 72, 16);
const QColor kFolder(240, 200, 80);
const QColor kFolderInside(255, 232, 150);
const QColor kCase(150, 150, 150);
const QColor kLight(0, 190, 0);

QPixmap blank(QSize size)
{
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap folder(bool open)
{
    QPixmap pixmap = blank(kFolderImageSize);
    QPainter p(&pixmap);
    p.setPen(kOutline);
    p.setBrush(kFolder);
    // The pen's outline adds a pixel each way: 13 by 8 covers columns 0 to 13 and rows 2 to 10.
    p.drawRect(0, 2, 13, 8);  // the body
    p.drawRect(0, 0, 5, 2);   // the tab
    if (open) {
        p.setBrush(kFolderInside);
        p.drawPolygon(QPolygon({{3, 5}, {14, 5}, {12, 10}, {0, 10}}));  // the lid folded down
    }
    return pixmap;
}

QPixmap drive(int kind)
{
    QPixmap pixmap = blank(kDriveImageSize);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(kCase);
    p.drawRect(0, 1, 15, 6);
    if (kind == kRemovableDriveImage) {
        p.drawLine(3, 4, 12, 4);  // the slot
    } else {
        // Fixed and network drives get the light. Without a pen it is exactly 3 by 1 pixels.
        p.setPen(Qt::NoPen);
        p.setBrush(kLight);
        p.drawRect(11, 5, 3, 1);
    }
    if (kind == kNetworkDriveImage) {
        p.setPen(Qt::black);
        p.drawLine(7, 7, 7, 8);  // the cable
        p.drawLine(3, 8, 12, 8);
    }
    return pixmap;
}

}  // namespace

QList<QPixmap> FolderImages() { return {folder(true), folder(false)}; }

QList<QPixmap> DriveImages()
{
    // The order must follow the drive image constants, which serve as positions in this list.
    return {drive(kRemovableDriveImage), drive(kFixedDriveImage), drive(kNetworkDriveImage)};
}

}  // namespace petrel
