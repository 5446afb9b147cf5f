/*
 * Keeps an MDI child window in step with the document it shows. Signals from the document about
 * its modified state, title or path lead to a new window title, and a turn to modified also posts
 * a message to the main frame. A close by the user may be refused by the document, while a close
 * that the document manager announces goes through without a question. The window does not own the
 * document, so the handlers test the pointer before they use it.
 */
#include "plover51/editor/source_frame.h"

#include "platform/qt/document_manager.h"
#include "plover51/editor/editor_access.h"
#include "plover51/editor/source_doc.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

#include <QCloseEvent>

namespace plover51 {

// The path is tried after the project's name, so an empty name from the project falls back to it
// too. A modified document titled "a.c" that the project calls "src/a.c" gives "src/a.c *".
QString SourceFrameTitle(const platform::Document &document)
{
    QString title = document.title();
    if (CPLOVERApp *app = ThePloverApp()) {
        const auto &inProject = app->hooks().project.documentTitleInActiveProject;
        if (inProject)
            if (const std::optional<std::string> name = inProject(document.path().toStdString()))
                title = QString::fromStdString(*name);
    }
    if (title.isEmpty())
        title = document.path();
    if (document.isModified())
        title += QStringLiteral(" *");
    return title;
}

ZSourceFrame::ZSourceFrame(platform::Document &document, QWidget *parent) : QMdiSubWindow(parent), document_(&document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    connect(&document, &platform::Document::modifiedChanged, this, &ZSourceFrame::onModifiedState);
    connect(&document, &platform::Document::titleChanged, this, &ZSourceFrame::OnUpdateFrameTitle);
    connect(&document, &platform::Document::pathChanged, this, &ZSourceFrame::OnUpdateFrameTitle);
    // A document that closes takes its windows with it, asking nothing more.
    if (document.docTemplate() != nullptr && document.docTemplate()->manager() != nullptr)
        connect(document.docTemplate()->manager(), &platform::DocumentManager::documentClosing, this,
                [this](platform::Document *closing) {
                    if (closing == document_.data()) {
                        // Set before close(), which runs closeEvent at once and would otherwise
                        // ask the user again.
                        documentClosed_ = true;
                        close();
                    }
                });
    // lastModified_ starts at -1, so this first call gets past the comparison and sets the first
    // title, whichever state the document is in.
    onModifiedState();
}

void ZSourceFrame::onModifiedState()
{
    if (!document_)
        return;
    const int modified = document_->isModified() ? 1 : 0;
    if (modified == lastModified_)
        return;
    lastModified_ = modified;
    // Only the step to modified is posted; a return to unmodified just renews the title. The
    // payload holds a guarded pointer, because the message may arrive after the document has gone.
    if (modified != 0)
        platform::postMessage(MainFrameHandle(), WM_PM_DOC_MODIFIED, 0, 0,
                              std::make_shared<DocumentPayload>(document_.data()));
    OnUpdateFrameTitle();
}

void ZSourceFrame::OnUpdateFrameTitle()
{
    if (document_)
        setWindowTitle(SourceFrameTitle(*document_));
}

void ZSourceFrame::closeEvent(QCloseEvent *event)
{
    // With two views on a document the first window closes unasked; the last one asks, and a
    // refusal keeps it open.
    if (!documentClosed_ && document_ && document_->views().size() <= 1 && !document_->canClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace plover51
