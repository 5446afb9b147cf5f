// The small pictures of the Choose Directory dialog, drawn here: the tree's
// open and closed folders (15 x 11) and the drives (16 x 9).
#pragma once

#include <QList>
#include <QPixmap>
#include <QSize>

namespace petrel {

constexpr QSize kFolderImageSize(15, 11);
constexpr QSize kDriveImageSize(16, 9);
constexpr int kOpenFolderImage = 0;
constexpr int kClosedFolderImage = 1;
constexpr int kRemovableDriveImage = 0;
constexpr int kFixedDriveImage = 1;
constexpr int kNetworkDriveImage = 2;

QList<QPixmap> FolderImages();
QList<QPixmap> DriveImages();

}  // namespace petrel
