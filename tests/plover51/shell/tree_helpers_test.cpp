/*
 * Checks the tree helpers against a small real QTreeWidget: walking, draining, inserting, item
 * properties and moving. Each test first calls guitest::application(), because Qt widgets need an
 * application object, and then builds its own Tree, so changes made by one test do not reach
 * another. Results are mostly compared as lists of item texts, which show order and nesting at
 * once.
 */
#include "plover51/shell/tree_helpers.h"

#include "platform/qt/gui_test_support.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace plover51;

namespace {

// root: "P" with children "a" (with "a1", "a2") and "b"
struct Tree {
    QTreeWidget widget;
    // The widget owns the items, so these pointers are good only while it lives and until a test
    // deletes the item.
    QTreeWidgetItem *p, *a, *a1, *a2, *b;
    Tree()
    {
        // The four numbers are data 1, image 0, selected image 1 and state image 2, as the item
        // info test reads them back.
        p = TreeInsertRootItem(widget, "P", true, 1, 0, 1, 2);
        a = TreeInsertLastChild(widget, p, TreeAfter::last(), "a", true, 2, 3, 3, 0);
        b = TreeInsertLastChild(widget, p, TreeAfter::last(), "b", false, 3, 3, 3, 0);
        // Added after b on purpose of order: items are created as P, a, b, a1, a2, so a
        // depth-first walk gives a different sequence from creation.
        a1 = TreeInsertLastChild(widget, a, TreeAfter::last(), "a1", false, 4, 3, 3, 0);
        a2 = TreeInsertChildAfter(widget, a, TreeAfter::after(a1), "a2", false, 5, 3, 3, 0);
    }
};

// Lists direct children only, in their current order.
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

}  // namespace

TEST(TreeHelpers, WalksVisitDepthFirstAndTellWhetherAnyCallSaidYes)
{
    guitest::application();
    Tree t;
    QStringList seen;
    auto record = [&](QTreeWidget &, QTreeWidgetItem *item) {
        seen.append(item->text(0));
        // Says yes at a2, with b still to come, so the walk is seen to go on after a yes.
        return item->text(0) == "a2";
    };
    EXPECT_TRUE(TreeWalk(t.widget, t.p, record));
    EXPECT_EQ(seen, (QStringList{"P", "a", "a1", "a2", "b"}));
    seen.clear();
    // Drops record's answer and returns false, so the result must be false even though a2 is
    // visited.
    EXPECT_FALSE(TreeForEachChild(t.widget, t.a, [&](QTreeWidget &w, QTreeWidgetItem *i) {
        record(w, i);
        return false;
    }));
    EXPECT_EQ(seen, (QStringList{"a1", "a2"}));
    // A null start item is allowed and gives false.
    EXPECT_FALSE(TreeWalk(t.widget, nullptr, record));

    // The item comes first and the supposed ancestor second; a2 lies two levels below P.
    EXPECT_TRUE(TreeIsDescendant(t.widget, t.a2, t.p));
    EXPECT_FALSE(TreeIsDescendant(t.widget, t.p, t.a2));
    EXPECT_FALSE(TreeIsDescendant(t.widget, t.b, t.a));
}

TEST(TreeHelpers, DrainHandsEveryDescendantToTheCallbackChildrenFirst)
{
    guitest::application();
    Tree t;
    QStringList removed;
    EXPECT_FALSE(TreeDrainChildren(t.widget, t.p, [&](QTreeWidget &, QTreeWidgetItem *item) {
        removed.append(item->text(0));
        // Deleting a QTreeWidgetItem also takes it out of its parent, so the helper may not touch
        // an item after its callback.
        delete item;
        return false;
    }));
    EXPECT_EQ(removed, (QStringList{"a1", "a2", "a", "b"}));
    EXPECT_EQ(t.p->childCount(), 0);

    // A callback that leaves the child does not drain forever.
    Tree u;
    int calls = 0;
    // The callback deletes nothing, yet both children are handed over once and a ends up empty:
    // the drain detaches what the callback leaves.
    TreeDrainChildren(u.widget, u.a, [&](QTreeWidget &, QTreeWidgetItem *) { return ++calls > 0; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(u.a->childCount(), 0);
}

TEST(TreeHelpers, InsertPlacesAndItemInfoRoundTrips)
{
    guitest::application();
    Tree t;
    TreeInsertChildAfter(t.widget, t.p, TreeAfter::first(), "first", false, 9, 1, 1, 0);
    TreeInsertChildAfter(t.widget, t.p, TreeAfter::after(t.a), "after a", false, 9, 1, 1, 0);
    EXPECT_EQ(childTexts(t.p), (QStringList{"first", "a", "after a", "b"}));

    TreeItemInfo info = TreeGetItemInfo(*t.p);
    EXPECT_EQ(info.text, "P");
    EXPECT_EQ(info.data, 1u);
    EXPECT_EQ(info.image, 0);
    EXPECT_EQ(info.selectedImage, 1);
    EXPECT_EQ(info.stateImage, 2);
    EXPECT_TRUE(info.hasChildren);

    info.text = "Q";
    // The largest 32-bit value shows that the data comes back unsigned and uncut.
    info.data = 0xFFFFFFFF;
    info.bold = true;
    info.selected = true;
    // Starts from P's info, so b also takes over P's hasChildren flag.
    TreeSetItemInfo(*t.b, info);
    const TreeItemInfo back = TreeGetItemInfo(*t.b);
    EXPECT_EQ(back.text, "Q");
    EXPECT_EQ(back.data, 0xFFFFFFFFu);
    EXPECT_TRUE(back.bold);
    EXPECT_TRUE(back.selected);
    EXPECT_TRUE(back.hasChildren);  // asked for, though it has none yet

    TreeSetStateImage(*t.b, 5);
    EXPECT_EQ(TreeGetItemInfo(*t.b).stateImage, 5);
    TreeSetItemBold(*t.b, false);
    EXPECT_FALSE(TreeGetItemInfo(*t.b).bold);
}

TEST(TreeHelpers, MoveTakesTheItemWithItsChildren)
{
    guitest::application();
    Tree t;
    // The same pointer comes back, so an item keeps its identity through a move and held pointers
    // stay usable.
    EXPECT_EQ(TreeMoveItem(t.widget, t.p, t.a, t.b), t.a);
    EXPECT_EQ(childTexts(t.p), (QStringList{"b", "a"}));
    EXPECT_EQ(childTexts(t.a), (QStringList{"a1", "a2"}));
    EXPECT_EQ(TreeMoveItem(t.widget, t.p, t.a, t.p), t.a);  // after the parent itself: first
    EXPECT_EQ(childTexts(t.p), (QStringList{"a", "b"}));
    EXPECT_EQ(TreeMoveItem(t.widget, t.b, t.a2, nullptr), t.a2);
    EXPECT_EQ(childTexts(t.b), (QStringList{"a2"}));
    // a1 is a child of a, so this move would close a loop; it is refused with null and the tree
    // stays as it was.
    EXPECT_EQ(TreeMoveItem(t.widget, t.a1, t.a, nullptr), nullptr);  // not under itself
    EXPECT_EQ(TreeMoveItem(t.widget, t.a, t.a, nullptr), nullptr);
    EXPECT_EQ(childTexts(t.p), (QStringList{"a", "b"}));
}
