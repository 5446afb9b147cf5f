/*
 * Joins the editor's document to the platform's document framework. Loading and saving go to the
 * editor, whose path and modified state are then copied to the framework side, while titles travel
 * the other way. The object observes its editor from construction to destruction.
 */
#include "petrel/shell/qt/source_document.h"

#include "platform/prompter.h"

namespace petrel {

SourceDocument::SourceDocument(EditorEnvironment &environment, std::function<QString()> askPath)
    : editor_(environment), askPath_(std::move(askPath))
{
    editor_.addObserver(this);
    // The title shows in the frame and, through the editor, in the main
    // window; one title serves both.
    connect(this, &platform::Document::titleChanged, this,
            [this](const QString &title) { editor_.SetTitle(title.toStdString()); });
}

SourceDocument::~SourceDocument() { editor_.removeObserver(this); }

bool SourceDocument::openDocument(const QString &path) { return editor_.OnOpenDocument(path.toStdString()); }

bool SourceDocument::saveDocument(const QString &path)
{
    if (!editor_.OnSaveDocument(path.toStdString()))
        return false;
    SyncFromEditor();
    return true;
}

void SourceDocument::SyncFromEditor()
{
    const QString path = QString::fromStdString(editor_.GetPathName());
    // An empty editor path does not wipe the known one, and an equal path is not set again.
    if (!path.isEmpty() && path != this->path())
        setPath(path);
    setModified(editor_.IsModified());
}

void SourceDocument::modifiedChanged(bool modified)
{
    SyncFromEditor();
    // Set last, so the reported state wins over the one SyncFromEditor() has just read.
    setModified(modified);
}

bool SourceDocument::canClose()
{
    if (!editor_.IsModified())
        return true;
    const QString name = path().isEmpty() ? title() : path();
    switch (platform::showMessageBox("Petrel", "Save changes to " + name.toStdString() + "?",
                                     platform::IconKind::Warning, platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes: {
        // Without a path the user is asked for one; an empty answer or a failed save keeps the
        // document open.
        const QString target = path().isEmpty() && askPath_ ? askPath_() : path();
        return !target.isEmpty() && saveDocument(target);
    }
    case platform::Answer::No: return true;
    default: return false;
    }
}

}  // namespace petrel
