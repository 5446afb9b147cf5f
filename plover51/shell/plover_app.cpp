/*
 * Starts, runs and shuts down the IDE and holds what its parts share: settings, documents, recent
 * files, the main window and the simulator's state. InitInstance must succeed before Run; it loads
 * the settings before it builds the window, and builds the window before the simulator, whose
 * notifications go to the window's handle. Changes of tool chain, family or target are stored
 * first and then announced to the window by a posted message. Run ends in ExitInstance, which
 * saves; the destructor releases what is left when start-up stopped half way.
 */
#include "plover51/shell/plover_app.h"

#include "plover51/shell/ide_help.h"

#include "interfaces/vireo8031/vireo8031.h"
#include "platform/install_folder.h"
#include "platform/qt/instance_link.h"
#include "plover51/editor/editor_profile.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/exception_guard.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"
#include "plover51/shell/settings_database.h"
#include "plover51/shell/shell_file_types.h"
#include "plover51/shell/wait_cursor.h"
#include "toolchain/common/file_kinds.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>

namespace plover51 {

namespace {

// Set by the constructor; the destructor clears it only if it still points to that object.
CPLOVERApp *g_app = nullptr;

constexpr int RecentFileCount = 6;
const QString RecentSection = QStringLiteral("Recent File List");
// Where the stamp of the settings' version is kept.
const QString StampSection = QString::fromLatin1(SettingsSectionName);

// The error_code overload reports failure without throwing, and the current folder then stays as
// it was.
void changeDirectory(const std::string &folder)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
}

}  // namespace

CPLOVERApp *ThePloverApp() { return g_app; }

ZIDEFrameWnd *CPLOVERApp::mainFrame() const { return frame_.data(); }

CPLOVERApp::CPLOVERApp() { g_app = this; }

// ExitInstance clears simulatorCreated_, so the simulator is destroyed here only when that did not
// run. It goes before the window whose handle it was given for notifications.
CPLOVERApp::~CPLOVERApp()
{
    if (simulatorCreated_)
        VIREO8031_Destroy();
    delete frame_.data();
    instanceLink_.reset();
    if (g_app == this)
        g_app = nullptr;
}

AppFolders CPLOVERApp::defaultFolders() const
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
        QLatin1String(MakerKey) + QLatin1Char('/') + QLatin1String(ApplicationName);
    const QString work = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
        QLatin1String(ApplicationName);
    return DefaultAppFolders(platform::installFolder(), data.toStdString(), work.toStdString());
}

std::string CPLOVERApp::DatabasePath() const
{
    return settings_.binaryDirectory + "/" + ApplicationName + file_kinds::kSettingsDatabase;
}

std::string CPLOVERApp::DefaultWorkspaceName() const
{
    return settings_.binaryDirectory + "/" + ApplicationName + file_kinds::kWorkspace;
}

// --- Start-up ------------------------------------------------------------------

bool CPLOVERApp::InitInstance()
{
    loadRecentFiles();

    // A stamp from an older program: its settings start again from defaults.
    if (GetProfileInt(StampSection, QStringLiteral("Date Stamp"), 0) < SettingsDateStamp) {
        // The tree goes first, or the new stamp would be deleted with it. The recent files were
        // already read above and need their own clear.
        DeleteProfileTree();
        WriteProfileInt(StampSection, QStringLiteral("Date Stamp"), SettingsDateStamp);
        // CreateDirectories has not yet filled settings_, so the default binary folder is used
        // instead of DatabasePath.
        const std::string database = defaultFolders().binary + "/" + ApplicationName + file_kinds::kSettingsDatabase;
        std::remove(database.c_str());
        recentFiles_.clear();
        freshStart_ = true;
    }

    // The defaults go into settings_ before the load, and the folder check stands between load and
    // save so that corrected folders are the ones stored.
    if (!CreateDirectories())
        return false;
    LoadSaveSettings(false);
    keepUserFoldersOutOfInstallation();
    LoadSaveSettings(true);

    // The caches exist before any watched value references them.
    if (hooks_.createMemoryPages)
        memoryPages_ = hooks_.createMemoryPages();
    if (!LoadSaveDatabase(false))
        return false;
    CompleteDefaultOptionStrings();

    LoadEditorSettings();
    CreateDocTemplates();
    // F1 in any dialog opens its page from the first one on.
    IdeHelp();

    frame_ = new ZIDEFrameWnd(*this);
    // The callback opens documents and raises the window, so the link starts once the templates
    // and frame_ exist.
    instanceLink_ = std::make_unique<platform::InstanceLink>(
        InstanceName, [this](const QStringList &paths) { OpenShellFiles(paths); });
    instanceLink_->listen();
    if (freshStart_)
        RegisterShellFileTypes();
    if (!frame_->OnCreate())
        return false;

    // The default workspace, kept in the profile; without one this is a
    // first start: the window shows, the work folder's projects are updated
    // and the bar layout becomes both saved layouts.
    const std::string workspace = DefaultWorkspaceName();
    const WorkspaceHooks &workspaces = hooks_.workspace;
    // A hook that is not set counts like a failed load. Saving does not depend on the load's
    // result, so a first start can leave a workspace for the next.
    const bool loaded = workspaces.loadDefault && workspaces.loadDefault(workspace);
    if (workspaces.saveDefault)
        workspaces.saveDefault(workspace);
    workspaceMissing_ = !loaded;
    if (workspaceMissing_) {
        frame_->ShowAfterStart();
        frame_->SaveBarLayout(QStringLiteral("Build/Layout"));
        frame_->SaveBarLayout(QStringLiteral("Debug/Layout"));
    } else if (!frame_->isVisible()) {
        frame_->show();
    }
    frame_->update();

    // Created once the window has a handle to notify. The flag makes ExitInstance or the
    // destructor call VIREO8031_Destroy.
    VIREO8031_Create();
    simulatorCreated_ = true;
    VIREO8031_RegisterNotify(frame_->handle(), WM_TARGET_STOPPED, WM_SIM_IO);
    SetSimulatorActive(settings_.target == 0);

    changeDirectory(settings_.workDirectory);
    platform::postMessage(frame_->handle(), WM_TOOLCHAIN_CHANGED);
    frame_->update();
    return true;
}

bool CPLOVERApp::CreateDirectories()
{
    const AppFolders folders = defaultFolders();
    settings_.installDirectory = folders.install;
    settings_.includeDirectory = folders.include;
    settings_.workDirectory = folders.work;
    settings_.binaryDirectory = folders.binary;
    settings_.helpDirectory = folders.help;
    return CreateAppFolders(folders);
}

// Each folder is tested on its own, so one that lies outside the installation is kept.
void CPLOVERApp::keepUserFoldersOutOfInstallation()
{
    // An earlier program kept them in the installation: the user's own
    // folders take their place.
    const AppFolders folders = defaultFolders();
    if (IsInFolder(settings_.workDirectory, folders.install))
        settings_.workDirectory = folders.work;
    if (IsInFolder(settings_.binaryDirectory, folders.install))
        settings_.binaryDirectory = folders.binary;
}

void CPLOVERApp::RegisterShellFileTypes()
{
    InstallShellFileTypes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                          QCoreApplication::applicationFilePath());
}

// The qualified name calls the free function; without it the method would call itself.
void CPLOVERApp::LoadEditorSettings() { plover51::LoadEditorSettings(); }

void CPLOVERApp::CreateDocTemplates()
{
    plover51::CreateDocTemplates(documents_, hooks_);
    // Runs for each document the manager announces; addRecentFile ignores one without a path.
    connect(&documents_, &platform::DocumentManager::documentOpened, this,
            [this](platform::Document *document) { addRecentFile(document->path()); });
}

// Simulator and serial link are opposites: switching one on switches the other off.
// VIREO8031_Create must have run before.
void CPLOVERApp::SetSimulatorActive(bool on)
{
    simulatorActive_ = on;
    if (on)
        VIREO8031_Init();
    else
        VIREO8031_UnInit();
    // At exit the main window is gone: only the simulator is switched.
    if (frame_ && !closing_)
        frame_->SetSerialLink(!on);
}

// --- Work-folder update --------------------------------------------------------

void CPLOVERApp::UpdateProjectDirectory()
{
    // Does one step per call and posts a message for the next, so the window can handle other
    // messages in between. Once the update is finished, further calls return here.
    if (projectUpdateDone_ || !frame_)
        return;
    WaitCursor wait;
    if (!projectUpdate_.started())
        changeDirectory(settings_.workDirectory);
    const ProjectDirectoryUpdate::Step step =
        projectUpdate_.next(settings_.workDirectory, hooks_.project.updateProjectFile);
    if (step.finished) {
        projectUpdateDone_ = true;
        if (hooks_.project.closeAllProjects)
            hooks_.project.closeAllProjects(false);
        changeDirectory(settings_.workDirectory);
        frame_->SetMessageText(QStringLiteral("Ready"));
        return;
    }
    frame_->SetMessageText(QString::fromStdString(UpdatingProjectDirectoryText(step.counter)));
    platform::postMessage(frame_->handle(), WM_UPDATE_PROJECT_DIRECTORY, 0, step.counter);
    frame_->update();
}

// --- Documents -----------------------------------------------------------------

void CPLOVERApp::OpenShellFiles(const QStringList &paths)
{
    // Serves both the command line and files handed over by a second instance. The window comes to
    // the front even when no file opens.
    for (const QString &path : paths)
        documents_.openDocumentFile(path);
    if (frame_)
        platform::bringToFront(*frame_);
}

void CPLOVERApp::OnFileNew()
{
    // The two lists run in parallel: the index of the chosen name picks the template. Templates
    // without views are left out.
    QList<platform::DocumentTemplate *> kinds;
    QStringList names;
    for (platform::DocumentTemplate *t : documents_.templates()) {
        if (!t->hasViews())
            continue;
        kinds.append(t);
        names.append(t->string(platform::DocumentTemplate::FileNewName));
    }
    if (kinds.isEmpty())
        return;
    bool ok = true;
    const QString chosen = kinds.size() == 1
        ? names.first()
        : QInputDialog::getItem(frame_, QStringLiteral("New"), QStringLiteral("New"), names, 0, false, &ok);
    if (!ok)
        return;
    platform::DocumentTemplate *kind = kinds.at(static_cast<qsizetype>(names.indexOf(chosen)));
    // One counter for all kinds, raised only when a document opened; the title set here replaces
    // the one the template gave.
    static int counter = 0;
    if (platform::Document *document = kind->openDocumentFile(QString()))
        document->setTitle(kind->string(platform::DocumentTemplate::DocName) + QString::number(++counter));
}

void CPLOVERApp::OnFileOpen()
{
    QStringList filters;
    for (platform::DocumentTemplate *t : documents_.templates()) {
        const QStringList extensions = t->extensions();
        if (extensions.isEmpty())
            continue;
        QStringList globs;
        for (const QString &e : extensions)
            globs.append(QLatin1Char('*') + e);
        // Cuts the name at its first parenthesis and writes the patterns anew: the name Source
        // (*.asm) with the extensions .asm and .src gives Source (*.asm *.src).
        filters.append(t->string(platform::DocumentTemplate::FilterName).section(QLatin1Char('('), 0, 0).trimmed() +
                       QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    filters.append(QStringLiteral("All Files (*)"));
    const QStringList paths =
        QFileDialog::getOpenFileNames(frame_, QStringLiteral("Open"), QString(), filters.join(QStringLiteral(";;")));
    for (const QString &path : paths)
        documents_.openDocumentFile(path);
}

void CPLOVERApp::OpenRecentFile(const QString &path)
{
    // A file that does not open leaves the list, so it is not offered again.
    if (documents_.openDocumentFile(path) == nullptr) {
        recentFiles_.removeAll(path);
        emit recentFilesChanged();
    }
}

void CPLOVERApp::loadRecentFiles()
{
    recentFiles_.clear();
    for (int i = 1; i <= RecentFileCount; ++i) {
        const std::string path = GetProfileString(RecentSection, QStringLiteral("File%1").arg(i), {});
        if (!path.empty())
            recentFiles_.append(QString::fromStdString(path));
    }
}

void CPLOVERApp::saveRecentFiles() const
{
    // Writes every slot: with two files, File3 to File6 become empty and old entries do not come
    // back.
    for (int i = 0; i < RecentFileCount; ++i)
        WriteProfileString(RecentSection, QStringLiteral("File%1").arg(i + 1),
                           i < recentFiles_.size() ? recentFiles_.at(i).toStdString() : std::string());
}

void CPLOVERApp::addRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // Removing before prepending moves a known path to the front instead of listing it twice. With
    // six files in the list, a new one pushes out the last.
    recentFiles_.removeAll(path);
    recentFiles_.prepend(path);
    while (recentFiles_.size() > RecentFileCount)
        recentFiles_.removeLast();
    emit recentFilesChanged();
}

// --- Tool chain, target, family ------------------------------------------------

void CPLOVERApp::SetToolChain(int toolChain)
{
    // Stored before the hook runs, so that rebuilding can see the new tool chain.
    settings_.toolChain = toolChain;
    if (hooks_.project.rebuildExecutableTrees)
        hooks_.project.rebuildExecutableTrees();
    if (frame_)
        platform::postMessage(frame_->handle(), WM_TOOLCHAIN_CHANGED);
}

void CPLOVERApp::SetMicrocontrollerFamily(int family)
{
    settings_.microcontrollerFamily = family;
    if (frame_)
        platform::postMessage(frame_->handle(), WM_TOOLCHAIN_CHANGED);
}

void CPLOVERApp::SetTarget(int target)
{
    // Target 0 is the simulator; any other value turns the serial link on. The switch is made
    // before the window is told.
    settings_.target = target;
    SetSimulatorActive(target == 0);
    if (frame_)
        platform::postMessage(frame_->handle(), WM_TOOLCHAIN_CHANGED);
}

// --- Run and shut-down ---------------------------------------------------------

int CPLOVERApp::Run()
{
    QCoreApplication::exec();
    // After an escaped exception the saves of a normal window close may be missing, so they are
    // made up here, and the exit code is 2 instead of ExitInstance's 0.
    const bool escaped = EscapedException().has_value();
    if (escaped)
        runShutdownSaves();
    const int result = ExitInstance();
    return escaped ? 2 : result;
}

void CPLOVERApp::runShutdownSaves()
{
    // The window did not close: what its close saves is saved here.
    if (frame_ && !closing_) {
        // Set first: it stops a second save and keeps SetSimulatorActive away from the window.
        closing_ = true;
        frame_->SaveForClose();
    }
}

int CPLOVERApp::ExitInstance()
{
    closing_ = true;
    if (simulatorCreated_) {
        // With closing_ set this only switches the simulator off, which comes before destroying
        // it. Clearing the flag afterwards keeps the destructor from destroying it again.
        SetSimulatorActive(false);
        VIREO8031_Destroy();
        simulatorCreated_ = false;
    }
    LoadSaveDatabase(true);
    LoadSaveSettings(true);
    saveRecentFiles();
    if (errorDocument_ != nullptr) {
        documents_.discardDocument(errorDocument_);
        errorDocument_ = nullptr;
    }
    return 0;
}

}  // namespace plover51
