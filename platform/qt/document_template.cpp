/*
 * Carries a path through to an open document. openDocumentFile has the document factory make one,
 * lets the manager adopt it, loads it or starts it empty, and then asks the view factory for a
 * view; a failure after the adoption goes back through discardDocument. match rates a path against
 * the open documents first and the extension list second. While manager_ is null, createDocument
 * gives null and documents() is empty.
 */
#include "platform/qt/document_template.h"

#include "platform/qt/document.h"
#include "platform/qt/document_manager.h"

#include <QFileInfo>

namespace platform {

DocumentTemplate::DocumentTemplate(int id, QString documentString, DocumentFactory documents, ViewFactory views)
    : id_(id),
      fields_(documentString.split(QLatin1Char('\n'))),
      documents_(std::move(documents)),
      views_(std::move(views))
{
}

DocumentTemplate::~DocumentTemplate() = default;

QString DocumentTemplate::string(Field field) const { return fields_.value(field); }

QStringList DocumentTemplate::extensions() const
{
    QStringList result;
    // "*.asm; *.src" gives ".asm" and ".src": the split drops empty pieces, the star goes, and a
    // piece left blank is skipped.
    for (QString piece : string(FilterExtension).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        piece.remove(QLatin1Char('*'));
        if (!piece.trimmed().isEmpty())
            result.append(piece.trimmed());
    }
    return result;
}

QList<Document *> DocumentTemplate::documents() const
{
    QList<Document *> mine;
    if (manager_ != nullptr)
        for (Document *d : manager_->allDocuments())
            if (d->docTemplate() == this)
                mine.append(d);
    return mine;
}

DocumentTemplate::Match DocumentTemplate::match(const QString &path, Document **open) const
{
    // Paths are compared exactly, case included, unlike the extensions below.
    for (Document *d : documents()) {
        if (d->path() == path) {
            if (open != nullptr)
                *open = d;
            return Match::AlreadyOpen;
        }
    }
    const QString name = QFileInfo(path).fileName();
    // The last dot of the bare file name counts, so "v1.2/main.old.asm" has the extension ".asm".
    // The dot stays in, so an entry of the list needs its own dot to match.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString extension = name.mid(dot);
        for (const QString &e : extensions())
            if (e.compare(extension, Qt::CaseInsensitive) == 0)
                return Match::Native;
    }
    return Match::MaybeForeign;
}

Document *DocumentTemplate::createDocument()
{
    if (manager_ == nullptr || !documents_)
        return nullptr;
    std::unique_ptr<Document> document = documents_();
    return document ? manager_->adopt(std::move(document), *this) : nullptr;
}

QWidget *DocumentTemplate::createView(Document &document, bool visible)
{
    if (!views_)
        return nullptr;
    QWidget *view = views_(document);
    if (view == nullptr)
        return nullptr;
    document.addView(view);
    emit manager_->viewCreated(&document, view, visible);
    return view;
}

Document *DocumentTemplate::openDocumentFile(const QString &path, bool visible)
{
    Document *document = createDocument();
    if (document == nullptr)
        return nullptr;
    const bool ok = path.isEmpty() ? document->newDocument() : document->openDocument(path);
    if (!ok) {
        // The manager has held the document since createDocument, so giving it up goes through the
        // manager too.
        manager_->discardDocument(document);
        return nullptr;
    }
    if (!path.isEmpty()) {
        // Path and unmodified state are set before the signal, so that its receivers find both in
        // place.
        document->setPath(path);
        document->setModified(false);
        emit manager_->documentOpened(document);
    }
    // hasViews() comes first because createView also gives null without a view factory, which is
    // no failure here.
    if (hasViews() && createView(*document, visible) == nullptr) {
        manager_->discardDocument(document);
        return nullptr;
    }
    return document;
}

}  // namespace platform
