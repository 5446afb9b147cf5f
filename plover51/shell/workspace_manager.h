#pragma once
// The workspace manager: the IDE's state (main window, open documents with
// their window placements and carets, the bar layout, the bars shown, the
// open projects and memory pages) as a workspace tree, kept either in the
// profile (the default workspace, restored at every start and saved at
// every close) or in a named ".wsp" file (Open, Save and Close Workspace,
// and the recent workspaces).

#include "plover51/shell/workspace_tree.h"

#include <QObject>
#include <QStringList>

#include <optional>
#include <string>

class QMenu;

namespace plover51 {

class CPLOVERApp;
class ZIDEFrameWnd;

class ZWorkspaceManager : public QObject {
    Q_OBJECT
public:
    enum class Storage { Registry, File };

    // Fills the application's workspace hooks and the frame's workspace
    // commands; call before InitInstance.
    explicit ZWorkspaceManager(CPLOVERApp &app);
    ~ZWorkspaceManager() override;

    // A switch leaves no workspace current.
    void SetStorage(Storage storage);
    // Builds the tree from the storage; a missing or broken one says so
    // (unless quiet), leaves the recent list and changes nothing.
    bool LoadWorkspace(const std::string &name, bool quiet);
    // Writes the state under the name, replacing what was there; the name
    // becomes the current workspace and, in file storage, the newest recent
    // one. False when the file cannot be written.
    bool SaveWorkspace(const std::string &name);
    // Closes every document (asking about modified ones) and every project
    // (without asking); false when a document stays open.
    bool CloseWorkspace();
    const std::optional<std::string> &currentWorkspace() const { return current_; }
    const QStringList &recentWorkspaces() const { return recent_; }
    void RemoveRecentWorkspace(const QString &name);

    WorkspaceNode BuildTree() const;
    void RestoreTree(const WorkspaceNode &root);

    // The commands: 43008, 43009, 43012 and a recent workspace.
    void OnOpenWorkspace();
    void OnSaveWorkspace();
    void OnCloseWorkspace();
    void OpenRecentWorkspace(const QString &name);

private:
    void onFrameCreated(ZIDEFrameWnd &frame);
    void fillRecentMenu(QMenu &menu);
    void addRecent(const QString &name);
    void saveRecent() const;
    // Nothing when the workspace is missing or invalid; problem then tells
    // the user why, where there is more to say than that.
    std::optional<WorkspaceNode> read(const std::string &name, std::string &problem) const;
    bool write(const std::string &name, const WorkspaceNode &root) const;
    void restoreFrames(const WorkspaceNode &frames);
    void restoreLayout(const WorkspaceNode &layout);

    CPLOVERApp &app_;
    Storage storage_ = Storage::File;
    std::optional<std::string> current_;
    QStringList recent_;
};

}  // namespace plover51
