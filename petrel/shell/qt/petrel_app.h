// The application of the stand-alone IDE: it owns the program-wide objects
// (settings, radix block, output list, simulator session), the nine document
// templates, the recent lists and the workspace, starts the program, routes
// the application's commands and advances every long-running job in slices
// from its idle work.
//
//     QApplication qt(argc, argv);
//     petrel::CPetrelApp app;
//     app.SetAssembler(&assembler);          // the jobs, where they exist
//     if (!app.InitInstance(qt.arguments().mid(1)))
//         return 1;
//     return qt.exec();
#pragma once

#include "petrel/shell/command_rules.h"
#include "petrel/shell/idle_task.h"
#include "petrel/shell/jobs.h"
#include "petrel/shell/output_list.h"
#include "petrel/shell/qt/output_view.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/shell/qt/search_dialogs.h"
#include "petrel/shell/qt/source_editor.h"
#include "petrel/shell/radix_block.h"
#include "petrel/shell/recent_list.h"
#include "petrel/shell/settings.h"
#include "petrel/shell/workspace_file.h"
#include "petrel/sim/simulator.h"
#include "platform/qt/command_table.h"
#include "platform/qt/document_manager.h"
#include "platform/qt/document_template.h"
#include "platform/qt/idle_scheduler.h"

#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class InstanceLink;
}

namespace petrel {

class CChildFrame;
class CMainFrame;

class CPetrelApp : public QObject, private IdleJobs, private COutputView::Host {
    Q_OBJECT

public:
    explicit CPetrelApp(QObject *parent = nullptr);
    ~CPetrelApp() override;

    // The parts that bring jobs plug in before the start; without one its
    // commands stay disabled.
    void SetAssembler(AssemblerJob *assembler) { assembler_ = assembler; }
    void SetFindInFiles(FindInFilesJob *find) { find_ = find; }
    void SetBoardLink(BoardLink *board) { board_ = board; }
    void SetSearchDialogs(SearchDialogs *searches) { searches_ = searches; }
    // By default the session's own WATCH.DAT.
    void SetWatchListFile(WatchListFile *watches) { watches_ = watches; }
    // The Add Watch dialog with its address preset; without one the
    // source view's Add Watch stays disabled.
    void SetAddWatchDialog(std::function<void(const std::string &preset)> dialog) { addWatch_ = std::move(dialog); }
    bool CanAddWatch() const { return static_cast<bool>(addWatch_); }
    void AddWatch(const std::string &preset);
    void SetSourceEditor(std::unique_ptr<SourceEditor> editor);
    // The view of a simulator window kind (kind::Registers, ...): a view
    // that follows its document's changed signal. Kinds without one show an
    // empty pane.
    void SetViewFactory(int templateId, platform::DocumentTemplate::ViewFactory factory)
    {
        viewFactories_[templateId] = std::move(factory);
    }
    AssemblerJob *Assembler() const { return assembler_; }
    FindInFilesJob *FindInFiles() const { return find_; }
    SearchDialogs *Searches() const { return searches_; }

    // The start: settings, templates, main window, the desktop's file types
    // and the link that takes files from it, the command line (a file to
    // open), then the last workspace. False when the start fails.
    bool InitInstance(const QStringList &arguments);
    // Files the desktop asks to open: each as a source, then the main
    // window comes to the front.
    void OpenShellFiles(const QStringList &paths);

    // The program-wide objects.
    Profile &GetProfile() { return profile_; }
    Settings &GetSettings() { return settings_; }
    RadixBlock &Radix() { return radix_; }
    COutputList &Output() { return output_; }
    CSimulator &Simulator() { return simulator_; }
    platform::DocumentManager &Documents() { return documents_; }
    platform::CommandTable &Commands() { return commands_; }
    platform::IdleScheduler &Idle() { return idle_; }
    CMainFrame *MainFrame() const { return mainFrame_.get(); }
    const RecentList &RecentFiles() const { return recentFiles_; }
    const RecentList &RecentWorkspaces() const { return recentWorkspaces_; }
    ShellState State() const;

    // The main window's title: the workspace's name, " - " and the text.
    void SetMainTitle(const QString &text);
    // "Busy" while the simulator runs or the assembler works, else "Ready".
    QString GetStatusText() const;
    void ShowPCSource() override;
    // Line counted from 0; a negative line only activates the source.
    void OpenSourceAtLine(const std::string &path, int line) override;
    void ShowDocumentLine(platform::Document *document, int line);
    void RefreshAllViews() override;
    void ShowOutputWindow() override;
    void ShowWatchWindow();
    void ShowFirstSourceView();
    // One more window of the kind with this document name.
    platform::Document *OpenViewByName(const QString &docName);
    // Saves every modified source, asking for a name where it has none;
    // false when one was not saved.
    bool SaveAllSources();
    void AddToRecentList(const std::string &path, RecentKind kind);
    void OpenRecentEntry(int n, RecentKind kind);
    // A source document of the file: the open one or a newly opened one.
    platform::Document *OpenSourceFile(const QString &path);
    platform::Document *FindSourceDocument(const std::string &path) const;

    // The workspace.
    const std::string &WorkspacePath() const { return workspacePath_; }
    const std::string &ProjectPath() const { return projectPath_; }
    bool UsingDefaultWorkspace() const { return defaultWorkspace_; }
    // The user's own folder of the program, under the XDG config folder:
    // DEFAULT.WSP and, without a named workspace, RADIX.DAT and WATCH.DAT.
    static std::string UserFolder();
    std::string GetDefaultWorkspacePath() const;
    std::string GetDataDirectory() const;
    void OpenLastWorkspace();
    // A file larger than a workspace can be is refused with a message and
    // is no longer the workspace path, so that nothing is saved over it.
    void LoadWorkspace(const std::string &path);
    // The workspace file and, beside it, RADIX.DAT and WATCH.DAT. False
    // when the file could not be written (the user was told).
    bool SaveWorkspace(const std::string &path);
    // Saves and closes what is open, then loads the workspace; false when
    // the user kept a modified document open, or when the file is larger
    // than a workspace can be (the user was told; nothing changed).
    bool OpenWorkspace(const std::string &path);
    void SetProjectPath(const std::string &path);
    // Find in Files: the dialog, its text preset, then the search.
    void FindInFilesCommand(const std::string &preset);

    // Where the file dialogs and Find in Files start: the active source's
    // folder, else the folder last chosen in a file dialog (kept in the
    // profile), else the home folder; never the current folder unasked.
    QString DialogFolder() const;
    // Empty paths (a dialog cancelled) change nothing.
    void RememberDialogFolder(const QString &path);
    // The source's folder; empty when the active window is no saved source.
    QString ActiveSourceFolder() const;

    // The save at exit and before another workspace: WATCH.DAT, RADIX.DAT,
    // the workspace, then the question for each modified document. False
    // when the user cancelled.
    bool SaveAllModified();
    // RADIX.DAT and WATCH.DAT in the folder; a file that cannot be written
    // is said.
    void SaveDataFiles(const std::string &folder);
    // Closes every document without asking.
    void CloseAllDocuments();

    // The child windows, in the order they were opened.
    QList<CChildFrame *> ChildFrames() const;
    CChildFrame *FrameOf(QWidget *view) const;
    void ArrangeWindows();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // IdleJobs
    bool DownloadDialogActive() override;
    void DownloadStep() override;
    bool FindInFilesRunning() override;
    void FindInFilesStep() override;
    bool AssemblerRunning() override;
    void AssemblerStep() override;
    bool SimulatorRunning() override;
    void SimulatorSlice() override;
    bool MonitorPortOpen() override;
    bool MonitorPoll() override;
    bool AutoScroll() override;
    int OutputLineCount() override;

    // COutputView::Host
    const COutputList &OutputList() const override { return output_; }
    int FontSize() const override { return settings_.fontSize; }

    bool IdleStep();
    // The link's line and time wake the idle work; nothing else polls it.
    void WaitForLink();
    // The program's open and save dialogs, starting in DialogFolder.
    QString AskOpenFile(const char *suffix, const char *filter);
    QString AskSaveFile(const char *suffix, const char *filter);
    void RegisterTemplates();
    void BuildCommands();
    void BuildSimulatorCommands();
    void BuildSourceCommands();
    void OnViewCreated(platform::Document *document, QWidget *view, bool visible);
    void OnSubWindowActivated();
    void UpdateStatusPanes();
    void ShowSimulatorMessages();
    void ActivateFrame(CChildFrame *frame);
    QWidget *ActiveSourceView() const;

    // Commands.
    void OnFileOpen();
    // F1: the entry of the word at the caret of the active source, else the
    // page of the active window.
    void OnHelp();
    void OnFileClose();
    void OnOpenWorkspace();
    void OnSaveWorkspace();
    void OnCloseWorkspace();
    void OnSelectProject();
    void OnBuild();
    void OnDefaults();
    void OnAbout();
    void OnCoverageReport();
    // Runs a session command; when the session stops at once, shows where.
    void RunSession(void (CSimulator::*command)(), bool startFirst);
    bool CloseDocument(platform::Document *document);
    // The workspace line Window=: opens the window it names.
    void OpenWorkspaceWindow(const WindowEntry &entry);

    Profile profile_;
    Settings settings_;
    RadixBlock radix_;
    COutputList output_;
    CSimulator simulator_;
    RecentList recentFiles_;
    RecentList recentWorkspaces_;
    std::string workspacePath_;
    // The text the main window's title shows after the workspace's name.
    QString mainTitleText_;
    std::string projectPath_;
    bool loadingWorkspace_ = false;
    bool defaultWorkspace_ = false;
    std::optional<WindowEntry> pendingWindow_;  // the next child frame takes its rectangle
    std::map<int, int> untitledCount_;          // by template, for the titles of new documents

    // WATCH.DAT of the session.
    class SessionWatchFile final : public WatchListFile {
    public:
        explicit SessionWatchFile(CSimulator &sim) : sim_(sim) {}
        void Load(const std::string &folder) override { sim_.LoadWatchFile(folder); }
        bool Save(const std::string &folder) override { return sim_.SaveWatchFile(folder); }

    private:
        CSimulator &sim_;
    };

    AssemblerJob *assembler_ = nullptr;
    FindInFilesJob *find_ = nullptr;
    BoardLink *board_ = nullptr;
    SessionWatchFile sessionWatches_{simulator_};
    WatchListFile *watches_ = &sessionWatches_;
    std::function<void(const std::string &)> addWatch_;
    SearchDialogs *searches_ = nullptr;
    std::unique_ptr<SourceEditor> sourceEditor_;
    std::map<int, platform::DocumentTemplate::ViewFactory> viewFactories_;

    std::chrono::steady_clock::time_point nextScrollTick_{};

    platform::DocumentManager documents_;
    platform::CommandTable commands_;
    platform::IdleScheduler idle_;
    // While the board link waits: its line, and the time it waits for.
    std::unique_ptr<QSocketNotifier> linkLine_;
    QTimer linkTimer_;
    bool lineSignalled_ = false;
    std::unique_ptr<platform::InstanceLink> instanceLink_;
    // Last: its windows go before the documents they show.
    std::unique_ptr<CMainFrame> mainFrame_;
};

}  // namespace petrel
