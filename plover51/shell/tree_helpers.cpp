/*
 * Wraps QTreeWidget items so that text, image indexes, a data word and state flags can be set and
 * read as one TreeItemInfo. Image indexes live in item data roles and the icons in a property of
 * the tree; a shared refresh step joins the two into the icon shown, so it has to run whenever
 * either changes or an item enters a tree. Inserting and moving share one rule for turning a
 * TreeAfter into an index. The walks visit parents before children, while draining removes
 * children before their parent.
 */
#include "plover51/shell/tree_helpers.h"

#include <QTreeWidget>

namespace plover51 {

namespace {

// The image list is kept as a dynamic property under this name, so it belongs to the tree and
// needs no table beside it.
const char *const ImagesProperty = "plover51TreeImages";

// The item's icon from the tree's images: the image, and the selected image
// for the selected state.
void refreshIcon(QTreeWidgetItem &item)
{
    // An item outside a tree has no image list to look in; its indexes stay in its data until a
    // later refresh.
    QTreeWidget *tree = item.treeWidget();
    if (tree == nullptr)
        return;
    const auto images = tree->property(ImagesProperty).value<QList<QIcon>>();
    const int image = item.data(0, TreeImageRole).toInt();
    const int selected = item.data(0, TreeSelectedImageRole).toInt();
    QIcon icon;
    // An index outside the list, such as the default -1, adds no pixmap. With both indexes
    // outside, the icon is empty and clears the one shown before.
    if (image >= 0 && image < images.size())
        for (const QSize &size : images[image].availableSizes())
            icon.addPixmap(images[image].pixmap(size), QIcon::Normal);
    if (selected >= 0 && selected < images.size())
        for (const QSize &size : images[selected].availableSizes())
            icon.addPixmap(images[selected].pixmap(size), QIcon::Selected);
    item.setIcon(0, icon);
}

int indexFor(QTreeWidget &tree, QTreeWidgetItem *parent, TreeAfter after)
{
    const int count = parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
    switch (after.place) {
    case TreeAfter::Place::First: return 0;
    case TreeAfter::Place::Last: return count;
    case TreeAfter::Place::Item: break;
    }
    // The place after the sibling at index 2 is 3. A sibling that is null or has another parent is
    // not found (-1), and the item goes to the end.
    const int at = parent != nullptr ? parent->indexOfChild(after.item) : tree.indexOfTopLevelItem(after.item);
    return at < 0 ? count : at + 1;
}

QTreeWidgetItem *insert(QTreeWidget &tree, QTreeWidgetItem *parent, TreeAfter after, const QString &text,
                        bool hasChildren, std::uint32_t data, int image, int selectedImage, int stateImage)
{
    auto *item = new QTreeWidgetItem;
    const int at = indexFor(tree, parent, after);
    // The item enters the tree before its info is set, because the icon, the selection and the
    // expansion are applied just for an item that has a tree.
    if (parent != nullptr)
        parent->insertChild(at, item);
    else
        tree.insertTopLevelItem(at, item);
    TreeItemInfo info;
    info.text = text;
    info.hasChildren = hasChildren;
    info.data = data;
    info.image = image;
    info.selectedImage = selectedImage;
    info.stateImage = stateImage;
    TreeSetItemInfo(*item, info);
    return item;
}

}  // namespace

void TreeSetImageList(QTreeWidget &tree, const QList<QIcon> &images)
{
    tree.setProperty(ImagesProperty, QVariant::fromValue(images));
    // Items remember indexes and not icons, so each one, at every depth, is rebuilt from the new
    // list.
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it)
        refreshIcon(**it);
}

bool TreeWalk(QTreeWidget &tree, QTreeWidgetItem *item, const TreeCallback &callback)
{
    if (item == nullptr)
        return false;
    // The callback must leave the item alive, since its children are walked next. The walk stands
    // before "|| any" so that an earlier true does not skip it.
    bool any = callback(tree, item);
    return TreeForEachChild(tree, item, callback) || any;
}

bool TreeForEachChild(QTreeWidget &tree, QTreeWidgetItem *item, const TreeCallback &callback)
{
    if (item == nullptr)
        return false;
    bool any = false;
    // The child count is read afresh each round. A callback that removed the child at i would
    // shift the next one into its place and the loop would pass over it; use TreeDrainChildren to
    // remove items.
    for (int i = 0; i < item->childCount(); ++i)
        any = TreeWalk(tree, item->child(i), callback) || any;
    return any;
}

bool TreeDrainChildren(QTreeWidget &tree, QTreeWidgetItem *item, const TreeCallback &callback)
{
    if (item == nullptr)
        return false;
    bool any = false;
    while (item->childCount() > 0) {
        QTreeWidgetItem *child = item->child(0);
        // The child's own children go first, so the callback gets a child that has none left
        // unless a callback added some.
        any = TreeDrainChildren(tree, child, callback) || any;
        any = callback(tree, child) || any;
        // A callback that leaves the child would drain forever.
        if (item->childCount() > 0 && item->child(0) == child)
            delete child;
    }
    return any;
}

bool TreeIsDescendant(QTreeWidget &, QTreeWidgetItem *item, QTreeWidgetItem *ancestor)
{
    if (ancestor == nullptr)
        return false;
    // The search starts at the parent, so an item is not its own descendant.
    for (QTreeWidgetItem *p = item != nullptr ? item->parent() : nullptr; p != nullptr; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

QTreeWidgetItem *TreeInsertRootItem(QTreeWidget &tree, const QString &text, bool hasChildren, std::uint32_t data,
                                    int image, int selectedImage, int stateImage)
{
    return insert(tree, nullptr, TreeAfter::last(), text, hasChildren, data, image, selectedImage, stateImage);
}

QTreeWidgetItem *TreeInsertLastChild(QTreeWidget &tree, QTreeWidgetItem *parent, TreeAfter after, const QString &text,
                                     bool hasChildren, std::uint32_t data, int image, int selectedImage, int stateImage)
{
    return insert(tree, parent, after, text, hasChildren, data, image, selectedImage, stateImage);
}

QTreeWidgetItem *TreeInsertChildAfter(QTreeWidget &tree, QTreeWidgetItem *parent, TreeAfter after, const QString &text,
                                      bool hasChildren, std::uint32_t data, int image, int selectedImage,
                                      int stateImage)
{
    return insert(tree, parent, after, text, hasChildren, data, image, selectedImage, stateImage);
}

TreeItemInfo TreeGetItemInfo(const QTreeWidgetItem &item)
{
    TreeItemInfo info;
    info.text = item.text(0);
    info.image = item.data(0, TreeImageRole).toInt();
    info.selectedImage = item.data(0, TreeSelectedImageRole).toInt();
    info.stateImage = item.data(0, TreeStateImageRole).toInt();
    // Real children count even when the item was set with hasChildren false; without children the
    // forced expand mark decides.
    info.hasChildren = item.childCount() > 0 || item.childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    info.data = item.data(0, TreeItemDataRole).toUInt();
    info.bold = item.font(0).bold();
    info.selected = item.isSelected();
    info.expanded = item.isExpanded();
    return info;
}

void TreeSetItemInfo(QTreeWidgetItem &item, const TreeItemInfo &info)
{
    item.setText(0, info.text);
    item.setData(0, TreeItemDataRole, QVariant::fromValue(info.data));
    item.setChildIndicatorPolicy(info.hasChildren ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    TreeSetItemImages(item, info.image, info.selectedImage, info.stateImage);
    TreeSetItemBold(item, info.bold);
    // Selection and expansion are kept by the tree, so for an item outside one they are left out.
    if (item.treeWidget() != nullptr) {
        item.setSelected(info.selected);
        item.setExpanded(info.expanded);
    }
}

QTreeWidgetItem *TreeMoveItem(QTreeWidget &tree, QTreeWidgetItem *newParent, QTreeWidgetItem *item,
                              QTreeWidgetItem *after)
{
    // Moving an item under itself or its own descendant would cut the branch off from the tree. A
    // null newParent passes this test and means the top level.
    if (item == nullptr || newParent == item || TreeIsDescendant(tree, newParent, item))
        return nullptr;
    // Taking the item out of the tree loses both states, so they are read first and put back after
    // the insertion.
    const bool selected = item->isSelected();
    const bool expanded = item->isExpanded();
    QTreeWidgetItem *oldParent = item->parent();
    if (oldParent != nullptr)
        oldParent->removeChild(item);
    else
        tree.takeTopLevelItem(tree.indexOfTopLevelItem(item));
    const TreeAfter place = after == nullptr || after == newParent ? TreeAfter::first() : TreeAfter::after(after);
    // The index is computed after the removal. Moving A behind C in A, B, C finds C at 1 and
    // inserts at 2; counted earlier it would be 3, past the end of the two items left.
    const int at = indexFor(tree, newParent, place);
    if (newParent != nullptr)
        newParent->insertChild(at, item);
    else
        tree.insertTopLevelItem(at, item);
    item->setSelected(selected);
    item->setExpanded(expanded);
    refreshIcon(*item);
    return item;
}

void TreeSetItemImages(QTreeWidgetItem &item, int image, int selectedImage, int stateImage)
{
    item.setData(0, TreeImageRole, image);
    item.setData(0, TreeSelectedImageRole, selectedImage);
    TreeSetStateImage(item, stateImage);
    // One refresh after both indexes are stored, as it reads them back from the item.
    refreshIcon(item);
}

// The state image is stored for callers to read; the icon built here does not use it, so no
// refresh is needed.
void TreeSetStateImage(QTreeWidgetItem &item, int stateImage) { item.setData(0, TreeStateImageRole, stateImage); }

void TreeSetItemBold(QTreeWidgetItem &item, bool on)
{
    // Changes a copy of the item's font, so family, size and slant stay.
    QFont font = item.font(0);
    font.setBold(on);
    item.setFont(0, font);
}

void TreeSetItemSelected(QTreeWidgetItem &item, bool on) { item.setSelected(on); }

}  // namespace plover51
