#pragma once
// The main window of the main IDE: an MDI frame (worksheet tabs in
// workbook mode) with five toolbars and their two combo boxes, five docking
// bars, the status panes, three timers, the switch between BUILD and
// RUN/DEBUG mode, and the fields the debugger keeps its session in.
//
// Later parts plug in through the application's hooks (ide_hooks.h), the
// bars' setContent, the command table (a handler and an enable rule per
// command) and the dispatcher of the frame's private messages.

#include "platform/messages.h"
#include "platform/qt/command_table.h"
#include "plover51/shell/debug_state.h"
#include "plover51/shell/find_history.h"
#include "plover51/shell/frame_dispatch.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <map>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace platform {
class Document;
}

namespace plover51 {

class CPLOVERApp;
class DockingBar;
class ZSourceDoc;

// Window ids of the docking bars.
enum BarId : int {
    TtyBarId = 32801,
    ProjectManagerBarId = 32803,
    OutputBarId = 32804,
    MemoryBarId = 32805,
    SfrBarId = 32806,
};

// Ids of the status panes; 0 is the message pane.
enum PaneId : int {
    MessagePaneId = 0,
    ToolChainPaneId = 61455,
    TargetPaneId = 61456,
    CaretPaneId = 61457,
    CapsPaneId = 59137,
    NumPaneId = 59138,
    OverwritePaneId = 59140,
};

// The frame's timers.
enum FrameTimer : int { IDT_STATUS_ERROR = 1, IDT_STARTUP = 2, IDT_CHECK_FILES = 3 };

class ZIDEFrameWnd : public QMainWindow {
    Q_OBJECT
public:
    explicit ZIDEFrameWnd(CPLOVERApp &app);
    ~ZIDEFrameWnd() override;

    // Builds the toolbars, status bar, docking bars and MDI area, registers
    // the frame for its messages and starts timer 3; false when a part
    // cannot be made.
    bool OnCreate();

    platform::WindowHandle handle() const { return handle_; }
    FrameDispatcher &dispatcher() { return dispatcher_; }
    platform::CommandTable &commands() { return commands_; }
    QMdiArea *mdiArea() const { return mdiArea_; }
    DockingBar *bar(int id) const;
    QLabel *pane(int id) const;
    QComboBox *findCombo() const { return findCombo_; }
    QComboBox *modeCombo() const { return modeCombo_; }

    // The buttons of a toolbar (0: a separator), and new ones for it, kept
    // in the profile. The Find and IDE-mode commands are the two combo
    // boxes, each on one toolbar at a time: given to another, it moves.
    QList<int> ToolBarButtons(int barId) const;
    void SetToolBarButtons(int barId, const QList<int> &ids);

    // Modes: 0 BUILD, 1 RUN/DEBUG. A switch that fails changes nothing.
    bool SetIdeMode(int mode);
    bool EnterBuildMode();
    bool EnterDebugMode();
    int IdeMode() const { return ideMode_; }
    int DebugState() const { return debugState_; }
    void SetDebugState(int state) { debugState_ = state; }
    DebugSession &session() { return session_; }
    const DebugSession &session() const { return session_; }

    // The message pane in red with a beep, back to normal 3 seconds after
    // the first of a series.
    void ShowStatusError(const QString &text);
    void SetMessageText(const QString &text);
    void SetPaneText(int id, const QString &text);
    // Overwrite, Caps Lock, Num Lock: the pane's text shown or dimmed.
    void SetIndicator(int id, bool on);
    // The three from the active source view's overwrite mode and the
    // keyboard; where the keyboard's locks cannot be read, their panes hide.
    // Runs after each update pass of the commands.
    void UpdateIndicators();
    void OnCaretPosition(int line, int column);
    void OnTimer(int id);
    bool IsTimerRunning(int id) const;
    // Milliseconds until the timer fires; -1 when it does not run.
    int TimerRemainingMs(int id) const;
    // Asks about every open source changed on disk since it was read or
    // saved: Yes reads it again, No keeps it. Either way the same change is
    // not asked about again, also when the file could not be read; the
    // next change is.
    void OnCheckFilesChanged();
    // While a hold lives (a build, which rewrites open files) the check
    // waits; the last hold to go runs it once if it was due meanwhile.
    class FileCheckHold {
    public:
        explicit FileCheckHold(ZIDEFrameWnd &frame);
        ~FileCheckHold();
        FileCheckHold(const FileCheckHold &) = delete;
        FileCheckHold &operator=(const FileCheckHold &) = delete;

    private:
        QPointer<ZIDEFrameWnd> frame_;
    };
    void OnUpdateFrameTitle();
    void OnToolChainChanged(const QString &text = {});

    void LoadFindHistory();
    void AddFindHistory(const QString &text);
    const FindHistory &findHistory() const { return findHistory_; }

    // The active child's document when it is a source, or null.
    ZSourceDoc *GetActiveSourceDoc() const;
    // Debug information of the active executable project, else of the
    // default assembler options.
    bool IsDebugInfoEnabled() const;

    // The bar layout saved under a profile key ("Build/Layout") and put back.
    void SaveBarLayout(const QString &key);
    void LoadBarLayout(const QString &key);
    // Connects or disconnects the TTY bar's serial link; without a TTY bar
    // there is no link, and the target pane says so.
    void SetSerialLink(bool connected);
    // Shows the window as a first start does and starts timer 2.
    void ShowAfterStart();
    // What closing saves: the workspace and the "WindowLayout" values.
    void SaveForClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createCommands();
    void createToolBars();
    void createStatusBar();
    void createDockingBars();
    void createMdiArea();
    void setHandlers();
    void onViewCreated(platform::Document *document, QWidget *view, bool visible);
    void onActivateRequested(platform::Document *document);
    void toggleBar(int id);
    QAction *comboAction(int id) const;
    void fillToolBar(int barId);
    std::optional<QList<int>> storedToolBarButtons(int barId) const;
    void storeToolBarButtons(int barId) const;
    void setWorkbookMode(bool on);
    // Whether the workbook's tabs show their documents' icons.
    void setWorkbookIcons(bool on);
    void onFindComboFocusLost();
    void onModeComboChanged(int index);
    void writeFindHistory();
    void fillRecentFiles(QMenu &menu);

    CPLOVERApp &app_;
    platform::CommandTable commands_;
    FrameDispatcher dispatcher_;
    platform::WindowHandle handle_ = platform::NoWindow;
    QMdiArea *mdiArea_ = nullptr;
    std::map<int, DockingBar *> bars_;
    std::map<int, QLabel *> panes_;
    QComboBox *findCombo_ = nullptr;
    QComboBox *modeCombo_ = nullptr;
    QAction *findComboAction_ = nullptr;
    QAction *modeComboAction_ = nullptr;
    std::map<int, QList<int>> toolBarButtons_;
    QTimer statusErrorTimer_;
    QTimer startupTimer_;
    QTimer checkFilesTimer_;
    FindHistory findHistory_;
    DebugSession session_;
    int ideMode_ = 0;
    int debugState_ = NoSession;
    int lastCaretLine_ = -1;
    int lastCaretColumn_ = -1;
    bool checkingFiles_ = false;
    int fileCheckHolds_ = 0;
    bool fileCheckDue_ = false;
    bool workbookIcons_ = true;
};

}  // namespace plover51
