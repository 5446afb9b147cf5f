/*
 * Builds the main window: an MDI area, the menus and tool bar from the command table, and a status
 * bar with three panes. Its placement is read from the profile at the end of construction and
 * written back when a close is accepted. The application supplies the canClose_ check and receives
 * dropped files through the filesDropped signal.
 */
#include "petrel/shell/qt/main_frame.h"

#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/menus.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/shell/window_layout.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace petrel {

namespace {

constexpr const char *kPlacement = "WindowPlacement";

QLabel *makePane(int id, const QString &widest, QWidget *parent)
{
    auto *pane = new QLabel(parent);
    pane->setObjectName(QString::number(id));
    pane->setAlignment(Qt::AlignCenter);
    // Sized for the widest text plus 12 pixels, so the panes do not shift as their contents
    // change.
    pane->setMinimumWidth(QFontMetrics(pane->font()).horizontalAdvance(widest) + 12);
    return pane;
}

}  // namespace

CMainFrame::CMainFrame(platform::CommandTable &commands, Profile &profile, QWidget *parent)
    : QMainWindow(parent), profile_(profile), mdiArea_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("128"));
    setWindowTitle(QStringLiteral("Petrel"));
    setWindowIcon(QIcon(QStringLiteral(":/petrel/icons/petrel.svg")));
    setAcceptDrops(true);
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);

    toolBar_ = BuildMenusAndToolBar(*this, commands);
    BuildStatusBar();
    RestorePlacement();
}

void CMainFrame::BuildStatusBar()
{
    QStatusBar *bar = statusBar();
    caretPane_ = makePane(command::LineColumnPane, QStringLiteral("Ln 0000, Col 0000"), bar);
    insertPane_ = makePane(command::InsertPane, QStringLiteral("OVR"), bar);
    busyPane_ = makePane(command::BusyPane, QStringLiteral("Ready"), bar);
    bar->addPermanentWidget(caretPane_);
    bar->addPermanentWidget(insertPane_);
    bar->addPermanentWidget(busyPane_);
    ClearCaretPane();
    SetOverwritePane(false);
    SetStatusText(QStringLiteral("Ready"));
}

// Returns null for an id that is not one of the three panes.
QLabel *CMainFrame::Pane(int id) const
{
    switch (id) {
    case command::LineColumnPane: return caretPane_;
    case command::InsertPane: return insertPane_;
    case command::BusyPane: return busyPane_;
    default: return nullptr;
    }
}

void CMainFrame::SetCaretPane(int line, int column)
{
    caretPane_->setEnabled(true);
    caretPane_->setText(QStringLiteral("Ln %1, Col %2").arg(line).arg(column));
}

void CMainFrame::ClearCaretPane()
{
    caretPane_->setEnabled(false);
    caretPane_->clear();
}

void CMainFrame::SetOverwritePane(bool overwrite) { insertPane_->setText(overwrite ? "OVR" : "INS"); }

void CMainFrame::SetStatusText(const QString &text) { busyPane_->setText(text); }

// Starts from a centred default, lets a stored entry override it, then keeps the result on screen.
// With 1920 by 1040 available at 0, 0 the default size is 1536 by 832 at 192, 104, giving {192,
// 104, 1728, 936}. The maximized state is not applied here; InitInstance does that when it shows
// the window.
void CMainFrame::RestorePlacement()
{
    const QRect available = screen()->availableGeometry();
    MainFramePlacement placement;
    // Without a stored placement: most of the screen, centred.
    const QSize size = available.size() * 4 / 5;
    const QPoint origin =
        available.topLeft() + QPoint(available.width() - size.width(), available.height() - size.height()) / 2;
    placement.normal = {origin.x(), origin.y(), origin.x() + size.width(), origin.y() + size.height()};
    const QString stored = profile_.GetString(kPlacement, "MainFrame");
    if (!stored.isEmpty())
        placement = ApplyMainFramePlacement(stored.toStdString(), placement);
    // The virtual size spans the whole desktop and not just this monitor, so a window left on a
    // second one can stay there.
    const QSize screenSize = screen()->virtualSize();
    const WindowRect r = KeepOnScreen(placement.normal, screenSize.width(), screenSize.height());
    // Should the rectangle be empty or inverted, the window still gets one pixel each way.
    setGeometry(r.left, r.top, std::max(1, r.width()), std::max(1, r.height()));
}

void CMainFrame::SavePlacement()
{
    MainFramePlacement placement;
    placement.showCommand = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // While the window is maximized or minimized, geometry() is not the rectangle to return to, so
    // normalGeometry() is used.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    placement.normal = {normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
    profile_.WriteString(kPlacement, "MainFrame",
                         QString::fromStdString(FormatMainFramePlacement(isMaximized(), placement)));
    profile_.WriteInt(kPlacement, "MainFrameZoomed", isMaximized() ? 1 : 0);
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // An unset check lets the window close. The placement is saved only past this point, so a
    // refused close writes nothing.
    if (canClose_ && !canClose_()) {
        event->ignore();
        return;
    }
    SavePlacement();
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted for URLs of any sort; dropEvent sorts out the local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    // A drop of web links alone leaves the list empty and is not accepted.
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(paths);
    }
}

}  // namespace petrel
