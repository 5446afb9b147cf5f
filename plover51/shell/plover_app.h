#pragma once
// The application object of the main IDE: its settings, the default option
// strings, the breakpoint, watch and SFR lists of debugging without a
// project, the document templates, and the start-up and shut-down
// sequences. There is one; the free functions of accessors.h reach it.

#include "platform/qt/document_manager.h"
#include "plover51/debug/breakpoint.h"
#include "plover51/debug/memval.h"
#include "plover51/shell/app_folders.h"
#include "plover51/shell/app_settings.h"
#include "plover51/shell/default_options.h"
#include "plover51/shell/ide_hooks.h"
#include "plover51/shell/project_directory_update.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <string>

namespace platform {
class InstanceLink;
}

namespace plover51 {

class ZIDEFrameWnd;

// The name under which a running instance takes files from the desktop.
inline const QString InstanceName = QStringLiteral("plover51");

class CPLOVERApp : public QObject {
    Q_OBJECT
public:
    CPLOVERApp();
    ~CPLOVERApp() override;
    CPLOVERApp(const CPLOVERApp &) = delete;
    CPLOVERApp &operator=(const CPLOVERApp &) = delete;

    // The later parts plug in here before InitInstance.
    IdeHooks &hooks() { return hooks_; }

    // The start-up; false ends the program before its event loop (the
    // reason has been shown).
    bool InitInstance();
    // The event loop until the main window has closed, then ExitInstance.
    // An exception that escapes a handler ends the loop; the shut-down
    // saves still run and the result is 2.
    int Run();
    // The shut-down: simulator off, settings database and "Settings"
    // saved, the error document closed.
    int ExitInstance();

    // Files the desktop asks to open (the shell's open verb).
    void OpenShellFiles(const QStringList &paths);
    // New: a document of the template the user picks; Open: a file the
    // user picks, by the templates' filters.
    void OnFileNew();
    void OnFileOpen();
    // A file of the recent-file list; one that no longer opens leaves it.
    void OpenRecentFile(const QString &path);

    void SetSimulatorActive(bool on);
    // One step of the work-folder update (message 1369).
    void UpdateProjectDirectory();
    // The update has run to its end, closing every project.
    bool isProjectDirectoryUpdated() const { return projectUpdateDone_; }
    bool CreateDirectories();
    void RegisterShellFileTypes();
    bool LoadSaveDatabase(bool store);
    void LoadSaveSettings(bool store);
    void LoadEditorSettings();
    void CreateDocTemplates();
    bool ResetDefaultOptionStrings();
    bool CompleteDefaultOptionStrings();
    // The Default Settings command: after the user confirms and every
    // project closed, the profile and the settings database are deleted and
    // the program ends; the next start is a first one.
    void ResetToDefaults();

    // The setters of the tool chain, target and family: the value, then the
    // tool-chain pane is refreshed; a new target switches the simulator.
    void SetToolChain(int toolChain);
    void SetTarget(int target);
    void SetMicrocontrollerFamily(int family);

    AppSettings &settings() { return settings_; }
    DefaultOptionStrings &defaultOptions() { return defaultOptions_; }
    BreakpointList &defaultBreakpoints() { return defaultBreakpoints_; }
    WatchList &defaultWatches() { return defaultWatches_; }
    WatchList &sfrList() { return sfrList_; }
    MemoryPages *memoryPages() const { return memoryPages_.get(); }
    platform::DocumentManager &documents() { return documents_; }
    ZIDEFrameWnd *mainFrame() const;

    platform::Document *errorDocument() const { return errorDocument_; }
    void setErrorDocument(platform::Document *document) { errorDocument_ = document; }
    bool isClosing() const { return closing_; }
    void setClosing() { closing_ = true; }
    bool isWorkspaceMissing() const { return workspaceMissing_; }
    bool isFreshStart() const { return freshStart_; }
    bool isSimulatorActive() const { return simulatorActive_; }
    std::string debugBasePath;
    std::string downloadedFile;

    // The settings database's path: Binary Directory/Plover51.zdb.
    std::string DatabasePath() const;
    // The name the default workspace is stored under.
    std::string DefaultWorkspaceName() const;
    const QStringList &recentFiles() const { return recentFiles_; }
    // Puts the file at the head of the recent-file list.
    void addRecentFile(const QString &path);

signals:
    void recentFilesChanged();

private:
    void loadRecentFiles();
    void saveRecentFiles() const;
    void runShutdownSaves();
    AppFolders defaultFolders() const;
    void keepUserFoldersOutOfInstallation();

    IdeHooks hooks_;
    AppSettings settings_;
    DefaultOptionStrings defaultOptions_;
    // The caches go after every list whose values reference them.
    std::unique_ptr<MemoryPages> memoryPages_;
    BreakpointList defaultBreakpoints_;
    WatchList defaultWatches_;
    WatchList sfrList_;
    platform::DocumentManager documents_;
    QPointer<ZIDEFrameWnd> frame_;
    std::unique_ptr<platform::InstanceLink> instanceLink_;
    platform::Document *errorDocument_ = nullptr;
    ProjectDirectoryUpdate projectUpdate_;
    bool projectUpdateDone_ = false;
    QStringList recentFiles_;
    bool closing_ = false;
    bool workspaceMissing_ = false;
    bool freshStart_ = false;
    bool simulatorActive_ = false;
    bool simulatorCreated_ = false;
};

// The one application object, or null.
CPLOVERApp *ThePloverApp();

}  // namespace plover51
