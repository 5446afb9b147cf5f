// The workspace: which windows are open where, the project and the
// processor type, in a text file; RADIX.DAT and WATCH.DAT beside it.
#include "petrel/shell/qt/child_frame.h"
#include "petrel/shell/qt/file_dialogs.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/shell_helpers.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "platform/qt/document_template.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>

namespace petrel {

namespace {

constexpr const char *kWorkspaceFilter = "Workspace Files (*.wsp)|*.wsp|All Files (*.*)|*.*||";

void tellWorkspaceTooLarge(const std::string &path, std::uint64_t size)
{
    platform::showMessageBox("Petrel",
                             platform::tooLargeText("workspace file", path, size, platform::kMaxSmallFileBytes) +
                                 " It is not opened, and no workspace is saved over it.",
                             platform::IconKind::Warning);
}

}  // namespace

std::string CPetrelApp::UserFolder()
{
    // mkpath() also succeeds when the folder is there already, so it can run on every call.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
                           Profile::kMaker + '/' + Profile::kProgram;
    QDir().mkpath(folder);
    return folder.toStdString();
}

std::string CPetrelApp::GetDefaultWorkspacePath() const
{
    return petrel::GetDefaultWorkspacePath(settings_, UserFolder());
}

std::string CPetrelApp::GetDataDirectory() const
{
    return petrel::GetDataDirectory(workspacePath_, settings_, UserFolder());
}

void CPetrelApp::SetProjectPath(const std::string &path)
{
    projectPath_ = path;
    profile_.WriteString("Settings", "ProjectFile", QString::fromStdString(path));
    commands_.requestUpdate();
}

void CPetrelApp::OpenLastWorkspace()
{
    // The path and defaultWorkspace_ are both set before the load, because LoadWorkspace() reads
    // them to choose the data folder and to decide about the current folder.
    workspacePath_ = settings_.lastWorkspace;
    defaultWorkspace_ = workspacePath_.empty();
    if (defaultWorkspace_)
        workspacePath_ = GetDefaultWorkspacePath();
    LoadWorkspace(workspacePath_);
}

void CPetrelApp::OpenWorkspaceWindow(const WindowEntry &entry)
{
    platform::DocumentTemplate *t = documents_.findTemplateByName(QString::fromStdString(entry.kind));
    // An entry whose kind has no template is skipped, and the rest of the workspace still loads.
    if (t == nullptr)
        return;
    // The frame made for the document takes the entry's rectangle; a
    // document whose file no longer loads is closed by its template.
    pendingWindow_ = entry;
    t->openDocumentFile(QString::fromStdString(entry.path));
    // Cleared even when no frame took it, so that a document opened later does not get this
    // rectangle.
    pendingWindow_.reset();
}

void CPetrelApp::LoadWorkspace(const std::string &path)
{
    const platform::FileRead text = platform::readWholeFile(path, platform::kMaxSmallFileBytes);
    if (text.error == platform::FileError::TooLarge) {
        tellWorkspaceTooLarge(path, text.size);
        // With the path forgotten, SaveAllModified() writes only the data files and
        // OnSaveWorkspace() asks for a name, so the large file is not overwritten. From
        // OpenLastWorkspace() path is a reference to workspacePath_ itself and is empty after the
        // clear, which is why the message comes first.
        if (workspacePath_ == path) {
            workspacePath_.clear();
            defaultWorkspace_ = true;
            commands_.requestUpdate();
        }
        return;
    }
    // Any other read error, such as a missing file, keeps workspacePath_, so the next save writes
    // to that path. The project and the radixes stay as they were.
    if (!text.ok())
        return;
    // Emptied first, so a workspace without a project line ends up with no project instead of the
    // previous one.
    projectPath_.clear();
    loadingWorkspace_ = true;
    for (const WorkspaceLine &line : ParseWorkspace(text.bytes)) {
        // The last branch takes every type that is not a window or a project, so a new kind of
        // line needs its own branch before it. A processor type out of range becomes the default
        // before the simulator gets it.
        std::visit(
            [this](const auto &value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, WindowEntry>) {
                    OpenWorkspaceWindow(value);
                } else if constexpr (std::is_same_v<T, ProjectLine>) {
                    projectPath_ = value.path;
                } else {
                    settings_.processorType = ValidProcessorType(value.type);
                    simulator_.SetProcessorType(settings_.processorType);
                }
            },
            line);
    }
    loadingWorkspace_ = false;
    ShowFirstSourceView();
    // A workspace the user named sets the folder that relative names start
    // from; the default one, in the user's own folder, leaves it alone.
    if (!defaultWorkspace_)
        QDir::setCurrent(QString::fromStdString(DirectoryOf(path)));
    // The folder comes from workspacePath_ and not from path, so callers must set workspacePath_
    // before they load.
    const std::string data = GetDataDirectory();
    LoadRadixFile(radix_, data);
    if (watches_ != nullptr)
        watches_->Load(data);
    // Stores the result of the lines above in the profile, an empty project included. The argument
    // is projectPath_ itself, which the assignment to itself leaves unchanged.
    SetProjectPath(projectPath_);
    RefreshAllViews();
}

// Returns false only when the workspace file itself cannot be written, and then leaves the data
// files alone. Trouble with RADIX.DAT or WATCH.DAT is reported by SaveDataFiles() but still counts
// as saved.
bool CPetrelApp::SaveWorkspace(const std::string &path)
{
    // Windows in template order, within a template in document order,
    // within a document in view order.
    std::vector<WindowEntry> windows;
    for (platform::DocumentTemplate *t : documents_.templates())
        for (platform::Document *d : t->documents())
            for (QWidget *view : d->views())
                if (CChildFrame *frame = FrameOf(view))
                    windows.push_back(frame->GetWindowRecord(profile_));
    if (platform::saveFile(path, FormatWorkspace(projectPath_, settings_.processorType, windows)) !=
        platform::FileError::None) {
        platform::showMessageBox("Petrel", std::string("Unable to open file to save workspace into.\n") + std::strerror(errno),
                                 platform::IconKind::Warning);
        return false;
    }
    // Its RADIX.DAT and WATCH.DAT beside it: where it is loaded from.
    SaveDataFiles(DirectoryOf(path));
    return true;
}

// The two files are independent: when one fails, the user is told and the other is still tried.
void CPetrelApp::SaveDataFiles(const std::string &data)
{
    auto failed = [&data](const char *what, const char *name) {
        // Taken before the message is put together, since later calls may change errno. For the
        // same reason this must run directly after the save that failed.
        const std::string reason = platform::systemErrorText(errno);
        platform::showMessageBox("Petrel",
                                 std::string("Unable to save the ") + what + " into " + JoinPath(data, name) + " (" +
                                     reason + "); the file there stays as it was.",
                                 platform::IconKind::Warning);
    };
    if (!SaveRadixFile(radix_, data))
        failed("display radixes", RadixBlock::kFileName);
    if (watches_ != nullptr && !watches_->Save(data))
        failed("watch list", kWatchFileName);
}

// Returns false as soon as a document refuses to close, for example when the user cancels its
// prompt. The workspace has been written by then, but the profile is not synced and no document
// has been closed here.
bool CPetrelApp::SaveAllModified()
{
    // The workspace brings its RADIX.DAT and WATCH.DAT; without one, or
    // when it cannot be written, they are saved alone.
    if (workspacePath_.empty() || !SaveWorkspace(workspacePath_))
        SaveDataFiles(GetDataDirectory());
    for (platform::Document *d : documents_.documents())
        if (!d->canClose())
            return false;
    profile_.Sync();
    return true;
}

bool CPetrelApp::OpenWorkspace(const std::string &path)
{
    // The size is tested before anything is saved or closed, so a file that is too large leaves
    // the current workspace open. If the size cannot be read, the test is passed over and
    // LoadWorkspace() deals with the file.
    std::error_code error;
    if (const std::uintmax_t size = std::filesystem::file_size(path, error);
        !error && size > platform::kMaxSmallFileBytes) {
        tellWorkspaceTooLarge(path, size);
        return false;
    }
    // The exit's save, which saves the current workspace first.
    if (!SaveAllModified())
        return false;
    CloseAllDocuments();
    // Set after the old workspace is saved, which still needs the old path, and before the load,
    // which needs the new one.
    workspacePath_ = path;
    defaultWorkspace_ = false;
    LoadWorkspace(path);
    settings_.lastWorkspace = path;
    profile_.WriteString("Settings", "LastWorkspace", QString::fromStdString(path));
    commands_.requestUpdate();
    return true;
}

void CPetrelApp::OnOpenWorkspace()
{
    const QString path = AskOpenFile("WSP", kWorkspaceFilter);
    if (path.isEmpty())
        return;
    // The simulator is stopped before the load, which may set another processor type on it.
    if (simulator_.IsStarted())
        simulator_.Stop();
    if (OpenWorkspace(path.toStdString()))
        AddToRecentList(path.toStdString(), RecentKind::Workspaces);
}

void CPetrelApp::OnSaveWorkspace()
{
    // The default workspace counts as unnamed here: saving it by command asks for a file, which
    // then becomes the current and last workspace.
    if (defaultWorkspace_ || workspacePath_.empty()) {
        const QString path = AskSaveFile("WSP", kWorkspaceFilter);
        if (path.isEmpty())
            return;
        workspacePath_ = path.toStdString();
    }
    SaveWorkspace(workspacePath_);
    settings_.lastWorkspace = workspacePath_;
    profile_.WriteString("Settings", "LastWorkspace", QString::fromStdString(workspacePath_));
    defaultWorkspace_ = false;
    commands_.requestUpdate();
}

void CPetrelApp::OnCloseWorkspace()
{
    // Saved while the documents are still open, because the window records come from their frames;
    // after CloseAllDocuments() there would be none to write.
    if (!workspacePath_.empty())
        SaveWorkspace(workspacePath_);
    // One refusal ends the command with all documents still open and the workspace unchanged.
    for (platform::Document *d : documents_.documents())
        if (!d->canClose())
            return;
    CloseAllDocuments();
    if (simulator_.IsStarted())
        simulator_.Stop();
    defaultWorkspace_ = true;
    workspacePath_ = GetDefaultWorkspacePath();
    // An empty last workspace makes OpenLastWorkspace() choose the default one at the next start.
    settings_.lastWorkspace.clear();
    profile_.WriteString("Settings", "LastWorkspace", QString());
    LoadWorkspace(workspacePath_);
    commands_.requestUpdate();
}

}  // namespace petrel
