/*
 * Owns the templates and the open documents, chooses a template for a path, and takes documents
 * through adoption and closing. A document enters through adopt() and leaves through
 * discardDocument(), whether it is closed by request or by the loss of its last view. It drops out
 * of the list at once, but the object lives on until the event loop deletes it.
 */
#include "platform/qt/document_manager.h"

namespace platform {

DocumentManager::DocumentManager(QObject *parent) : QObject(parent) {}

DocumentManager::~DocumentManager()
{
    // Documents go before the templates that made them.
    const QList<Document *> held = documents_;
    // Emptied first, so a discardDocument() reached during the deletions finds nothing to remove
    // and returns.
    documents_.clear();
    qDeleteAll(held);
}

DocumentTemplate &DocumentManager::addTemplate(std::unique_ptr<DocumentTemplate> docTemplate)
{
    docTemplate->manager_ = this;
    templates_.push_back(std::move(docTemplate));
    // The reference outlasts growth of the vector, which moves the owning pointers and not the
    // templates.
    return *templates_.back();
}

QList<DocumentTemplate *> DocumentManager::templates() const
{
    QList<DocumentTemplate *> all;
    for (const auto &t : templates_)
        all.append(t.get());
    return all;
}

DocumentTemplate *DocumentManager::findTemplate(int id) const
{
    for (const auto &t : templates_)
        if (t->id() == id)
            return t.get();
    return nullptr;
}

DocumentTemplate *DocumentManager::findTemplateByName(const QString &docName) const
{
    for (const auto &t : templates_)
        if (t->string(DocumentTemplate::DocName) == docName)
            return t.get();
    return nullptr;
}

Document *DocumentManager::openDocumentFile(const QString &path, bool visible)
{
    DocumentTemplate *best = nullptr;
    auto bestMatch = DocumentTemplate::Match::No;
    for (const auto &t : templates_) {
        Document *open = nullptr;
        const auto match = t->match(path, &open);
        // Ends the search at once: later templates are not asked, even if an earlier one offered a
        // good match.
        if (match == DocumentTemplate::Match::AlreadyOpen && open != nullptr) {
            emit activateRequested(open);
            return open;
        }
        // Strictly greater, so on equal matches the template added first wins, and one that
        // answers No is not chosen.
        if (match > bestMatch) {
            bestMatch = match;
            best = t.get();
        }
    }
    return best != nullptr ? best->openDocumentFile(path, visible) : nullptr;
}

Document *DocumentManager::findOpenDocument(const QString &path) const
{
    for (const auto &t : templates_) {
        Document *open = nullptr;
        if (t->match(path, &open) == DocumentTemplate::Match::AlreadyOpen && open != nullptr)
            return open;
    }
    return nullptr;
}

QList<Document *> DocumentManager::documents() const
{
    QList<Document *> listed;
    for (const auto &t : templates_)
        listed.append(t->documents());
    return listed;
}

QList<Document *> DocumentManager::allDocuments() const { return documents_; }

Document *DocumentManager::adopt(std::unique_ptr<Document> document, DocumentTemplate &docTemplate)
{
    // Ownership passes from the unique_ptr to the manager, which becomes the QObject parent below.
    Document *held = document.release();
    held->template_ = &docTemplate;
    held->setParent(this);
    documents_.append(held);
    // A document shown in views closes with its last view.
    connect(held, &Document::lastViewClosed, this, [this, held] { discardDocument(held); });
    return held;
}

bool DocumentManager::closeDocument(Document *document)
{
    if (document == nullptr || !documents_.contains(document))
        return false;
    // The document may refuse here, before anything has changed. Closing through the last view
    // goes straight to discardDocument() and skips this question.
    if (!document->canClose())
        return false;
    discardDocument(document);
    return true;
}

void DocumentManager::discardDocument(Document *document)
{
    // Removal doubles as the guard against a second close: if a slot of documentClosing destroys
    // the last view, the nested call finds the document gone from the list and returns, so the
    // signal is emitted once.
    if (!documents_.removeOne(document))
        return;
    emit documentClosing(document);
    // Later: the call may come from one of its own views going.
    document->deleteLater();
}

bool DocumentManager::closeAllDocuments()
{
    // A copy, as discardDocument() changes the manager's list while the second loop runs.
    const QList<Document *> listed = documents();
    // All are asked before the first is closed. If the second of three refuses, the first stays
    // open although it agreed, and the third is not asked.
    for (Document *d : listed)
        if (!d->canClose())
            return false;
    for (Document *d : listed)
        discardDocument(d);
    return true;
}

void DocumentManager::updateAllViews()
{
    for (Document *d : documents_)
        d->updateAllViews();
}

}  // namespace platform
