#pragma once
// The document template of the main IDE. It decides by the kind of its
// documents how a file opens: sources get an editor window, projects open
// without one, build error listings go into the one error document of the
// Output bar, and object files are claimed but never opened. A template
// whose list flag is 0 hides its documents from every walk over open
// documents (save all, close all, which document holds a path).

#include "platform/qt/document_template.h"

namespace plover51 {

class ZMultiDocTemplate : public platform::DocumentTemplate {
public:
    enum class OpenKind { Windowed, Frameless, Error, Object };

    ZMultiDocTemplate(int id, QString documentString, OpenKind kind, int listFlag, DocumentFactory documents,
                      ViewFactory views = nullptr);

    OpenKind openKind() const { return kind_; }
    int listFlag() const { return listFlag_; }

    // The filter extensions take a "*" after every ";": ".asm;*.src;*.inc".
    QString string(Field field) const override;
    QList<platform::Document *> documents() const override;
    // An open document of the path (ignoring case), else native when the
    // path's extension is one of the filter's (ignoring case), else
    // foreign. A path without "." is native to no template.
    Match match(const QString &path, platform::Document **open) const override;
    platform::Document *openDocumentFile(const QString &path, bool visible = true) override;

    platform::Document *OpenFramelessDocument(const QString &path, bool visible);
    platform::Document *OpenErrorDocument(const QString &path, bool visible);
    // Object files: nothing opens and nothing is reported.
    platform::Document *OpenObjectDocument(const QString &path, bool visible);

    // The title of a new document: the document name and a number.
    void SetDefaultTitle(platform::Document &document);

private:
    OpenKind kind_;
    int listFlag_;
    int untitledCount_ = 0;
};

// The extension a file of the template is saved with: the first of its
// filter extensions (".asm" of ".asm;*.src;*.inc"); empty without one.
QString FirstFilterExtension(const platform::DocumentTemplate &docTemplate);

}  // namespace plover51
