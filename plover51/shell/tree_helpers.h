#pragma once
// Helpers over the IDE's trees (QTreeWidget, one column). Each item carries
// an image, a selected image and a state image (indexes into the tree's
// image list) and a 32-bit data value; a null parent stands for the root.

#include <QIcon>
#include <QList>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace plover51 {

enum TreeRole {
    TreeImageRole = Qt::UserRole + 1,
    TreeSelectedImageRole,
    TreeStateImageRole,
    TreeItemDataRole,
};

struct TreeItemInfo {
    QString text;
    int image = -1;
    int selectedImage = -1;
    int stateImage = 0;
    bool hasChildren = false;  // shows the expand mark before any child exists
    std::uint32_t data = 0;
    bool bold = false;
    bool selected = false;
    bool expanded = false;
};

// Where a new item goes among its siblings: first, last, or after an item.
struct TreeAfter {
    enum class Place { First, Last, Item };
    Place place = Place::Last;
    QTreeWidgetItem *item = nullptr;
    static TreeAfter first() { return {Place::First, nullptr}; }
    static TreeAfter last() { return {Place::Last, nullptr}; }
    static TreeAfter after(QTreeWidgetItem *sibling) { return {Place::Item, sibling}; }
};

// The icons that image indexes stand for.
void TreeSetImageList(QTreeWidget &tree, const QList<QIcon> &images);

// A callback's true is remembered: the walks give true when any call did.
using TreeCallback = std::function<bool(QTreeWidget &, QTreeWidgetItem *)>;

// The item, then all its descendants depth first; false for no item.
bool TreeWalk(QTreeWidget &tree, QTreeWidgetItem *item, const TreeCallback &callback);
// TreeWalk on every child of the item.
bool TreeForEachChild(QTreeWidget &tree, QTreeWidgetItem *item, const TreeCallback &callback);
// While the item has a child: drains that child, then hands it to the
// callback, which removes it (a child the callback leaves is deleted here).
bool TreeDrainChildren(QTreeWidget &tree, QTreeWidgetItem *item, const TreeCallback &callback);
bool TreeIsDescendant(QTreeWidget &tree, QTreeWidgetItem *item, QTreeWidgetItem *ancestor);

QTreeWidgetItem *TreeInsertRootItem(QTreeWidget &tree, const QString &text, bool hasChildren, std::uint32_t data,
                                    int image, int selectedImage, int stateImage);
QTreeWidgetItem *TreeInsertLastChild(QTreeWidget &tree, QTreeWidgetItem *parent, TreeAfter after, const QString &text,
                                     bool hasChildren, std::uint32_t data, int image, int selectedImage,
                                     int stateImage);
QTreeWidgetItem *TreeInsertChildAfter(QTreeWidget &tree, QTreeWidgetItem *parent, TreeAfter after, const QString &text,
                                      bool hasChildren, std::uint32_t data, int image, int selectedImage,
                                      int stateImage);

TreeItemInfo TreeGetItemInfo(const QTreeWidgetItem &item);
void TreeSetItemInfo(QTreeWidgetItem &item, const TreeItemInfo &info);

// Moves the item, with what is below it, under the new parent after the
// sibling (first when the sibling is the new parent itself); gives the
// item, or null when it cannot go there (under itself).
QTreeWidgetItem *TreeMoveItem(QTreeWidget &tree, QTreeWidgetItem *newParent, QTreeWidgetItem *item,
                              QTreeWidgetItem *after);

void TreeSetItemImages(QTreeWidgetItem &item, int image, int selectedImage, int stateImage);
void TreeSetStateImage(QTreeWidgetItem &item, int stateImage);
void TreeSetItemBold(QTreeWidgetItem &item, bool on);
void TreeSetItemSelected(QTreeWidgetItem &item, bool on);

}  // namespace plover51
