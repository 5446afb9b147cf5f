#pragma once
// The document manager of a program: it holds the templates in their order
// and every open document, opens a path through the template that fits it
// best, and closes documents. What a program does with a view (a frame in
// the MDI area) and with an opened file (the recent-file list) it does on
// the manager's signals.

#include "platform/qt/document.h"
#include "platform/qt/document_template.h"
#include "platform/qt/export.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

namespace platform {

class PLATFORM_QT_API DocumentManager : public QObject {
    Q_OBJECT
public:
    explicit DocumentManager(QObject *parent = nullptr);
    ~DocumentManager() override;

    DocumentTemplate &addTemplate(std::unique_ptr<DocumentTemplate> docTemplate);
    QList<DocumentTemplate *> templates() const;
    DocumentTemplate *findTemplate(int id) const;
    // By the document name field, exactly.
    DocumentTemplate *findTemplateByName(const QString &docName) const;

    // Asks every template how well it fits: a document already open is
    // activated (activateRequested) and given back; otherwise the best
    // template opens the file. Null when no template takes it or it fails.
    Document *openDocumentFile(const QString &path, bool visible = true);
    // The document some template reports as holding the path, or null.
    Document *findOpenDocument(const QString &path) const;

    // What walks over documents see: every template's documents().
    QList<Document *> documents() const;
    // Every document held, seen by walks or not.
    QList<Document *> allDocuments() const;

    // Asks the document (canClose) and closes it; false when it stays.
    bool closeDocument(Document *document);
    // Closes the document without asking.
    void discardDocument(Document *document);
    // Asks every document of documents(), then closes them all; false, and
    // nothing closed, when one stays.
    bool closeAllDocuments();
    void updateAllViews();

signals:
    void documentOpened(platform::Document *document);  // read from a file
    void viewCreated(platform::Document *document, QWidget *view, bool visible);
    void activateRequested(platform::Document *document);
    void documentClosing(platform::Document *document);

private:
    friend class DocumentTemplate;
    Document *adopt(std::unique_ptr<Document> document, DocumentTemplate &docTemplate);

    std::vector<std::unique_ptr<DocumentTemplate>> templates_;
    QList<Document *> documents_;
};

}  // namespace platform
