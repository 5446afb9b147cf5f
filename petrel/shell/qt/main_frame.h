// The main window of the stand-alone IDE: the MDI area that holds every
// child window, the menus and tool bar of the command table, and the status
// bar with its panes (message, line and column, insert or overwrite, ready
// or busy). It keeps its placement in the profile's "WindowPlacement".
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QStringList>

#include <functional>

class QMdiArea;
class QToolBar;

namespace platform {
class CommandTable;
}

namespace petrel {

class Profile;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame(platform::CommandTable &commands, Profile &profile, QWidget *parent = nullptr);

    QMdiArea *MdiArea() const { return mdiArea_; }
    QToolBar *ToolBar() const { return toolBar_; }

    // Asked before the window closes (the program's exit save); false keeps
    // it open.
    void SetCanClose(std::function<bool()> canClose) { canClose_ = std::move(canClose); }

    // The panes: the caret's line and column (from 1; the pane is empty and
    // disabled without a source view), the overwrite mode, and whether a
    // job is busy.
    void SetCaretPane(int line, int column);
    void ClearCaretPane();
    void SetOverwritePane(bool overwrite);
    void SetStatusText(const QString &text);
    QLabel *Pane(int id) const;

signals:
    void filesDropped(const QStringList &paths);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildStatusBar();
    void RestorePlacement();
    void SavePlacement();

    Profile &profile_;
    QMdiArea *mdiArea_;
    QToolBar *toolBar_ = nullptr;
    QLabel *caretPane_ = nullptr;
    QLabel *insertPane_ = nullptr;
    QLabel *busyPane_ = nullptr;
    std::function<bool()> canClose_;
};

}  // namespace petrel
