// A source file on the document layer: it holds the editor's document and
// keeps the two in step (path, title, modified state). Closing a modified
// source asks whether to save it.
#pragma once

#include "petrel/editor/editor_doc.h"
#include "platform/qt/document.h"

#include <functional>

namespace petrel {

class SourceDocument : public platform::Document, private EditorDocObserver {
    Q_OBJECT

public:
    // askPath: the save dialog of a source, for an untitled one.
    SourceDocument(EditorEnvironment &environment, std::function<QString()> askPath);
    ~SourceDocument() override;

    CEditorDoc &Editor() { return editor_; }

    bool newDocument() override { return editor_.OnNewDocument(); }
    bool openDocument(const QString &path) override;
    bool saveDocument(const QString &path) override;
    // "Save changes to ...?": Yes saves (false when that fails), No drops
    // the changes, Cancel keeps the document.
    bool canClose() override;

    // Takes the editor document's path after it saved itself.
    void SyncFromEditor();

private:
    void modifiedChanged(bool modified) override;

    CEditorDoc editor_;
    std::function<QString()> askPath_;
};

}  // namespace petrel
