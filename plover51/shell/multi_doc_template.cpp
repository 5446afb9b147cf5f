/*
 * Matches, opens and creates the documents of one template. openDocumentFile branches on the kind:
 * windowed documents go to the base class, while frameless and error documents are created, loaded
 * and, on failure, discarded here, and the bar belonging to them is switched once they are ready.
 * A document gets its path only after its load succeeded. The error document is shared through the
 * application object, and the count behind default titles is kept per template.
 */
#include "plover51/shell/multi_doc_template.h"

#include "platform/qt/document_manager.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/wait_cursor.h"

#include <QFileInfo>

namespace plover51 {

namespace {

void reportNoDocument() { FormatMessageBox(MB_ICONERROR, "Failed to create empty document."); }

// Passes visible straight to the bar, so opening with visible false also hides a bar that was
// showing. Without an application, a main window or that bar nothing happens.
void showBar(int id, bool visible)
{
    if (CPLOVERApp *app = ThePloverApp(); app != nullptr && app->mainFrame() != nullptr)
        if (DockingBar *bar = app->mainFrame()->bar(id))
            bar->setVisible(visible);
}

}  // namespace

ZMultiDocTemplate::ZMultiDocTemplate(int id, QString documentString, OpenKind kind, int listFlag,
                                     DocumentFactory documents, ViewFactory views)
    : DocumentTemplate(id, std::move(documentString), std::move(documents), std::move(views)),
      kind_(kind),
      listFlag_(listFlag)
{
}

// A base string .asm;.src;.inc becomes .asm;*.src;*.inc. The first extension stays without a star,
// which FirstFilterExtension relies on.
QString ZMultiDocTemplate::string(Field field) const
{
    QString text = DocumentTemplate::string(field);
    if (field == FilterExtension)
        text.replace(QLatin1Char(';'), QStringLiteral(";*"));
    return text;
}

QList<platform::Document *> ZMultiDocTemplate::documents() const
{
    return listFlag_ != 0 ? DocumentTemplate::documents() : QList<platform::Document *>();
}

// Open documents are checked first, so a path already open wins over its extension. With list flag
// 0 documents() is empty and AlreadyOpen cannot result. open is written only for AlreadyOpen.
ZMultiDocTemplate::Match ZMultiDocTemplate::match(const QString &path, platform::Document **open) const
{
    for (platform::Document *document : documents()) {
        if (document->path().compare(path, Qt::CaseInsensitive) == 0) {
            if (open != nullptr)
                *open = document;
            return Match::AlreadyOpen;
        }
    }
    const QString filter = string(FilterExtension);
    if (filter.isEmpty())
        return Match::MaybeForeign;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Match::MaybeForeign;
    const QString extension = path.mid(dot);
    // For /w/a.SRC the extension is .SRC; the pieces *.src and *.inc lose their star, and .src
    // then matches without regard to case.
    for (QString piece : filter.split(QLatin1Char(';'))) {
        if (piece.startsWith(QLatin1Char('*')))
            piece.remove(0, 1);
        if (piece.compare(extension, Qt::CaseInsensitive) == 0)
            return Match::Native;
    }
    return Match::MaybeForeign;
}

platform::Document *ZMultiDocTemplate::openDocumentFile(const QString &path, bool visible)
{
    switch (kind_) {
    case OpenKind::Error: return OpenErrorDocument(path, visible);
    case OpenKind::Object: return OpenObjectDocument(path, visible);
    case OpenKind::Frameless: return OpenFramelessDocument(path, visible);
    case OpenKind::Windowed: break;
    }
    if (path.isEmpty()) {
        platform::Document *document = DocumentTemplate::openDocumentFile(path, visible);
        if (document != nullptr && document->title().isEmpty())
            SetDefaultTitle(*document);
        return document;
    }
    WaitCursor wait;
    return DocumentTemplate::openDocumentFile(path, visible);
}

// The count goes up before use, so the first title ends in 1. A number used for a document that
// then fails to start is not given back.
void ZMultiDocTemplate::SetDefaultTitle(platform::Document &document)
{
    document.setTitle(string(DocName) + QString::number(++untitledCount_));
}

// The base class's opening is bypassed, so path, modified flag and documentOpened are handled
// here. The signal comes after setPath because the application's receiver reads the path for its
// list of recent files.
platform::Document *ZMultiDocTemplate::OpenFramelessDocument(const QString &path, bool visible)
{
    platform::Document *document = createDocument();
    if (document == nullptr) {
        reportNoDocument();
        return nullptr;
    }
    if (!path.isEmpty()) {
        WaitCursor wait;
        if (!document->openDocument(path)) {
            manager()->discardDocument(document);
            return nullptr;
        }
        document->setPath(path);
        document->setModified(false);
        emit manager()->documentOpened(document);
    } else {
        SetDefaultTitle(*document);
        if (!document->newDocument()) {
            manager()->discardDocument(document);
            return nullptr;
        }
    }
    showBar(ProjectManagerBarId, visible);
    return document;
}

// The application holds one error document, which is reused. A reused one must agree to close
// first; if it refuses, nothing is loaded.
platform::Document *ZMultiDocTemplate::OpenErrorDocument(const QString &path, bool visible)
{
    CPLOVERApp *app = ThePloverApp();
    platform::Document *document = app != nullptr ? app->errorDocument() : nullptr;
    const bool created = document == nullptr;
    if (!created) {
        if (!document->canClose())
            return nullptr;
    } else {
        document = createDocument();
        if (document == nullptr) {
            reportNoDocument();
            return nullptr;
        }
        if (app != nullptr)
            app->setErrorDocument(document);
    }
    // Clears the application's pointer before the document is discarded, so that it does not point
    // to a discarded one.
    auto discardNew = [&] {
        if (app != nullptr)
            app->setErrorDocument(nullptr);
        manager()->discardDocument(document);
    };

    if (!path.isEmpty()) {
        WaitCursor wait;
        const bool wasModified = document->isModified();
        // Cleared so that the flag after a failed load tells whether reading touched the document:
        // still false means the old content stands, and its former flag is put back.
        document->setModified(false);
        if (!document->openDocument(path)) {
            if (created) {
                discardNew();
            } else if (document->isModified()) {
                // Half read: the reused document starts again empty.
                document->newDocument();
                document->setPath(QString());
                SetDefaultTitle(*document);
                document->setModified(false);
            } else {
                document->setModified(wasModified);
            }
            return nullptr;
        }
        document->setPath(path);
        document->setModified(false);
    } else {
        SetDefaultTitle(*document);
        if (!document->newDocument()) {
            if (created)
                discardNew();
            return nullptr;
        }
    }
    showBar(OutputBarId, visible);
    return document;
}

platform::Document *ZMultiDocTemplate::OpenObjectDocument(const QString &, bool) { return nullptr; }

QString FirstFilterExtension(const platform::DocumentTemplate &docTemplate)
{
    return docTemplate.string(platform::DocumentTemplate::FilterExtension).section(QLatin1Char(';'), 0, 0);
}

}  // namespace plover51
