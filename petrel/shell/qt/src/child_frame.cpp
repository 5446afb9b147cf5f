/*
 * Holds one document view in an MDI window and remembers the rectangle the window has when it is
 * neither maximized nor minimized. Move and resize events and SetNormalRect keep that rectangle
 * current; GetWindowRecord stores it in the profile and returns it in a workspace entry. Closing
 * the last view of a document first asks the document.
 */
#include "petrel/shell/qt/child_frame.h"

#include "petrel/shell/qt/profile.h"
#include "platform/qt/document.h"
#include "platform/qt/document_template.h"

#include <QCloseEvent>

namespace petrel {

QRect toQRect(const WindowRect &r) { return QRect(r.left, r.top, r.width(), r.height()); }

// Right and bottom are one past the last pixel, unlike QRect::right(): a QRect at 10, 20 sized 100
// by 50 becomes {10, 20, 110, 70}, not 109 and 69.
WindowRect toWindowRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

CChildFrame::CChildFrame(int kind, platform::Document &document, QWidget *view, QWidget *parent)
    : QMdiSubWindow(parent), kind_(kind), document_(&document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    normal_ = toWindowRect(geometry());
}

QString CChildFrame::PlacementKey() const
{
    const WindowKind *k = FindWindowKind(kind_);
    return k != nullptr ? QString::fromLatin1(k->placementKey) : QString();
}

void CChildFrame::NoteGeometry()
{
    // A maximized or minimized geometry must not replace the rectangle to return to.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        normal_ = toWindowRect(geometry());
}

void CChildFrame::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    NoteGeometry();
}

void CChildFrame::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    NoteGeometry();
}

void CChildFrame::SetNormalRect(const WindowRect &rect)
{
    const Qt::WindowStates state = windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowMinimized)) {
        showNormal();
        setGeometry(toQRect(rect));
        // Set after setGeometry, so the requested rectangle replaces whatever the resulting events
        // recorded.
        normal_ = rect;
        setWindowState(state);
        return;
    }
    setGeometry(toQRect(rect));
    normal_ = rect;
}

FrameMetrics CChildFrame::Metrics() const
{
    const QSize content = widget() != nullptr ? widget()->size() : contentsRect().size();
    return {width(), height(), content.width(), content.height()};
}

WindowEntry CChildFrame::GetWindowRecord(Profile &profile) const
{
    const QByteArray key = PlacementKey().toLatin1();
    // A kind that FindWindowKind does not know has no key, so its rectangle is not stored.
    if (!key.isEmpty())
        profile.WriteString("WindowPlacement", key.constData(), QString::fromStdString(FormatChildPlacement(normal_)));
    profile.WriteInt("WindowPlacement", "OpenClientMaximized", isMaximized() ? 1 : 0);

    WindowEntry entry;
    if (document_ != nullptr) {
        if (const platform::DocumentTemplate *t = document_->docTemplate())
            entry.kind = t->string(platform::DocumentTemplate::DocName).toStdString();
        entry.title = document_->title().toStdString();
        entry.path = document_->path().toStdString();
    }
    entry.rect = normal_;
    return entry;
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    // With another view left the document stays open, so there is nothing to ask.
    if (document_ != nullptr && document_->views().size() <= 1 && !document_->canClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

}  // namespace petrel
