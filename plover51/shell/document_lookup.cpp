/*
 * Answers lookups by asking the document manager and the MDI area afresh, with no state of its
 * own.
 */
#include "plover51/shell/document_lookup.h"

#include "platform/qt/document_manager.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace plover51 {

bool FindOpenDocument(const platform::DocumentManager &manager, const QString &path, platform::Document *&document)
{
    // The output is overwritten on failure too: document is then null, whatever it held before.
    document = manager.findOpenDocument(path);
    return document != nullptr;
}

QWidget *GetFirstView(const platform::Document &document) { return document.firstView(); }

QWidget *GetActiveChildView(const QMdiArea &area)
{
    // The current child, also while another program's window is active.
    QMdiSubWindow *child = area.currentSubWindow();
    return child != nullptr ? child->widget() : nullptr;
}

platform::Document *GetActiveChildDocument(const QMdiArea &area, const platform::DocumentManager &manager)
{
    QWidget *view = GetActiveChildView(area);
    if (view == nullptr)
        return nullptr;
    // The search runs from documents to views: a view that belongs to no document in the list
    // gives null.
    for (platform::Document *d : manager.allDocuments())
        if (d->views().contains(view))
            return d;
    return nullptr;
}

}  // namespace plover51
