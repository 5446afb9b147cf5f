// The window of every view: an MDI child that knows its window kind, keeps
// its normal rectangle (also while it is maximised), and writes its
// workspace entry and its kind's placement.
#pragma once

#include "petrel/shell/window_layout.h"
#include "petrel/shell/workspace_file.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace platform {
class Document;
}

namespace petrel {

class Profile;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    // The frame hosts the view of the document; the kind is the template id.
    CChildFrame(int kind, platform::Document &document, QWidget *view, QWidget *parent = nullptr);

    int Kind() const { return kind_; }
    // The kind's key in "WindowPlacement"; empty for an unknown kind.
    QString PlacementKey() const;
    platform::Document *Document() const { return document_; }
    QWidget *View() const { return widget(); }

    // The path of the workspace entry the frame was opened for; kept only.
    void SetWorkspacePath(const QString &path) { workspacePath_ = path; }
    const QString &WorkspacePath() const { return workspacePath_; }

    // The rectangle in the main window's client area when neither
    // maximised nor minimised.
    WindowRect NormalRect() const { return normal_; }
    // Gives the frame that normal rectangle, keeping a maximised frame
    // maximised.
    void SetNormalRect(const WindowRect &rect);
    FrameMetrics Metrics() const;

    // The workspace entry of the frame; the kind's placement key and
    // "OpenClientMaximized" are written to the profile on the way.
    WindowEntry GetWindowRecord(Profile &profile) const;

    bool FirstActivationDone() const { return activated_; }
    void SetFirstActivationDone() { activated_ = true; }

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The last window of a document asks it whether it may close.
    void closeEvent(QCloseEvent *event) override;

private:
    void NoteGeometry();

    int kind_;
    QPointer<platform::Document> document_;
    QString workspacePath_;
    WindowRect normal_;
    bool activated_ = false;
};

QRect toQRect(const WindowRect &rect);
WindowRect toWindowRect(const QRect &rect);

}  // namespace petrel
