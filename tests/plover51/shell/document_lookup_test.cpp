/*
 * Tests the lookups from a path to an open document and from an MDI area's active child to its
 * view and document. The manager announces each new view, and the test puts it into a subwindow,
 * so area and manager are linked only through the view widgets.
 */
#include "plover51/shell/document_lookup.h"

#include "platform/qt/document_manager.h"
#include "platform/qt/gui_test_support.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace plover51;
using platform::Document;
using platform::DocumentManager;
using platform::DocumentTemplate;

TEST(DocumentLookup, FindsOpenDocumentsAndTheActiveChildsView)
{
    guitest::application();
    QMdiArea area;
    DocumentManager manager;
    manager.addTemplate(std::make_unique<DocumentTemplate>(
        113, "\nCFile\nC File\nC Files (*.c; *.h)\n.c;.h\nCFileType\nC File",
        [] { return std::make_unique<Document>(); }, [](Document &) { return new QLabel; }));
    // This must be connected before the first document is opened, or its view would get no
    // subwindow.
    QObject::connect(&manager, &DocumentManager::viewCreated,
                     [&](Document *, QWidget *view, bool) { area.addSubWindow(view)->show(); });
    area.show();

    Document *a = manager.openDocumentFile("/w/a.c");
    Document *b = manager.openDocumentFile("/w/b.c");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Document *found = nullptr;
    EXPECT_TRUE(FindOpenDocument(manager, "/w/a.c", found));
    EXPECT_EQ(found, a);
    // A miss also clears the result, which still pointed to a.
    EXPECT_FALSE(FindOpenDocument(manager, "/w/c.c", found));
    EXPECT_EQ(found, nullptr);

    // The subwindow list is in creation order by default, so the front one shows a.c and the back
    // one b.c.
    area.setActiveSubWindow(area.subWindowList().front());
    EXPECT_EQ(GetActiveChildView(area), GetFirstView(*a));
    EXPECT_EQ(GetActiveChildDocument(area, manager), a);
    area.setActiveSubWindow(area.subWindowList().back());
    EXPECT_EQ(GetActiveChildDocument(area, manager), b);

    QMdiArea empty;
    EXPECT_EQ(GetActiveChildView(empty), nullptr);
    EXPECT_EQ(GetActiveChildDocument(empty, manager), nullptr);
}
