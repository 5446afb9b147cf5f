#pragma once
// A document template: a kind of document with its document string (the
// "\n"-separated fields: window title, document name, new-file name, filter
// name, filter extensions such as ".asm;.src", file-type id and name), a
// factory for its documents and, for kinds shown in a window, one for their
// views. Programs derive from it to put in their own matching and opening
// rules.

#include "platform/qt/export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

class Document;
class DocumentManager;

class PLATFORM_QT_API DocumentTemplate {
public:
    enum Field { WindowTitle, DocName, FileNewName, FilterName, FilterExtension, FileTypeId, FileTypeName };
    // How well a template fits a path, weakest first.
    enum class Match { No, MaybeForeign, Native, AlreadyOpen };

    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using ViewFactory = std::function<QWidget *(Document &)>;

    DocumentTemplate(int id, QString documentString, DocumentFactory documents, ViewFactory views = nullptr);
    virtual ~DocumentTemplate();
    DocumentTemplate(const DocumentTemplate &) = delete;
    DocumentTemplate &operator=(const DocumentTemplate &) = delete;

    int id() const { return id_; }
    DocumentManager *manager() const { return manager_; }
    bool hasViews() const { return static_cast<bool>(views_); }

    // One field of the document string; empty when it has none.
    virtual QString string(Field field) const;
    // The filter extensions (".asm", ".src"), with any "*" dropped.
    QStringList extensions() const;

    // The open documents of this template that walks over documents see.
    virtual QList<Document *> documents() const;
    // AlreadyOpen (and *open set) when one of documents() has the path;
    // Native when the path's extension is one of extensions() (without
    // regard to case); else MaybeForeign.
    virtual Match match(const QString &path, Document **open) const;
    // Opens the file, or with an empty path makes a new document, and gives
    // it a view when the template has a view factory; null when it fails
    // (the document is discarded).
    virtual Document *openDocumentFile(const QString &path, bool visible = true);

    // The view of a document, announced by the manager; null without a
    // view factory. Also a further view of an open document (New Window).
    QWidget *createView(Document &document, bool visible);

protected:
    // A new document of this template, held by the manager; null when the
    // factory gives none.
    Document *createDocument();

private:
    friend class DocumentManager;

    int id_;
    QStringList fields_;
    DocumentFactory documents_;
    ViewFactory views_;
    DocumentManager *manager_ = nullptr;
};

}  // namespace platform
