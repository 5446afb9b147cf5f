#pragma once
// Finding documents and views of the main IDE.

#include <QString>

class QMdiArea;
class QWidget;

namespace platform {
class Document;
class DocumentManager;
}  // namespace platform

namespace plover51 {

// True, with the document, when some template reports the path as open.
bool FindOpenDocument(const platform::DocumentManager &manager, const QString &path, platform::Document *&document);
QWidget *GetFirstView(const platform::Document &document);
// The view of the active child window, or null.
QWidget *GetActiveChildView(const QMdiArea &area);
// The document of that view, or null.
platform::Document *GetActiveChildDocument(const QMdiArea &area, const platform::DocumentManager &manager);

}  // namespace plover51
