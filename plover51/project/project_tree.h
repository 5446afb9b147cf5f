#pragma once
// The tree of an open project in its tab of the project manager bar: the
// project node, a node per module and, for an executable project, the
// folders "Exclude From Build" and "Generated Files". The trees change no
// project themselves: what the user does in them becomes a private message
// to the main frame, which hands it to the project manager bar.
//
// A node carries what it stands for: the project, a module, a pseudo-module
// of a generated file, or nothing (the folders). Each node has a normal and
// a state image, drawn side by side as the node's icon.

#include "plover51/project/project.h"

#include <QPointer>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <vector>

class QLabel;

namespace plover51 {

// The files dropped on a tree (1380).
struct DroppedFilesPayload : platform::MessagePayload {
    explicit DroppedFilesPayload(std::vector<std::string> f) : files(std::move(f)) {}
    std::vector<std::string> files;
};

class CProjectView : public QTreeWidget, public ProjectView {
    Q_OBJECT
public:
    // Where InsertModuleNode puts a node among its siblings.
    struct Place {
        enum Kind { First, Last, After } kind = Last;
        QTreeWidgetItem *after = nullptr;
    };

    explicit CProjectView(CProject &project, QWidget *parent = nullptr);
    ~CProjectView() override;

    // The window's creation: the image lists, then the nodes.
    void Create();

    CProject &project() const { return project_; }
    QTreeWidgetItem *projectNode() const { return projectNode_; }

    virtual void CreateImageLists();
    virtual void DeleteImageLists();
    // False when a node could not be made (the user is told).
    virtual bool FillTree();
    virtual void DeleteAllNodes();
    virtual QTreeWidgetItem *InsertProjectNode();
    virtual QTreeWidgetItem *InsertModuleNode(CModule *module, Place place, QTreeWidgetItem *parent);
    // A fixed node is neither dragged nor deleted.
    virtual bool IsFixedNode(const QTreeWidgetItem *node) const;
    virtual bool IsDropTarget(const QTreeWidgetItem *node) const;

    void RefreshDocumentTitles();

    // What a node carries: the module or pseudo-module, or null.
    static CModule *ModuleOf(const QTreeWidgetItem *node);
    static bool HasData(const QTreeWidgetItem *node);
    int ImageOf(const QTreeWidgetItem *node) const;
    int StateOf(const QTreeWidgetItem *node) const;
    void SetImage(QTreeWidgetItem *node, int image);
    // 0 clears the state image.
    void SetState(QTreeWidgetItem *node, int state);
    void SetBold(QTreeWidgetItem *node, bool bold);

    bool Contains(const QTreeWidgetItem *node) const;
    QTreeWidgetItem *FindNode(const CModule *module) const;
    // The nodes in the order they are shown, from the top.
    std::vector<QTreeWidgetItem *> AllNodes() const;
    std::vector<QTreeWidgetItem *> SelectedNodes() const;
    // The point (in the viewport) lies on the node's state image.
    bool IsOnStateImage(const QTreeWidgetItem *node, QPoint point) const;

    // The drag of the project manager bar: the image of the node follows
    // the mouse; the drop target is highlighted.
    void BeginDragImage(QTreeWidgetItem *node, QPoint point);
    void MoveDragImage(QPoint point);
    void EndDragImage();
    void SetDropHighlight(QTreeWidgetItem *node);

protected:
    // Nodes carry one of these in their data.
    enum NodeKind { NoData = 0, ProjectData = 1, ModuleData = 2 };
    QTreeWidgetItem *newNode(QTreeWidgetItem *parent, Place place, const QString &label, int image);
    void setImageLists(int normal, int state, QSize size);
    void postToFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::shared_ptr<platform::MessagePayload> payload = nullptr) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;

    QTreeWidgetItem *projectNode_ = nullptr;

private:
    void applyIcon(QTreeWidgetItem *node) const;

    CProject &project_;
    int normalList_ = 0;
    int stateList_ = 0;
    QSize imageSize_;
    QPoint pressPoint_;
    QTreeWidgetItem *pressed_ = nullptr;
    bool dragging_ = false;
    QLabel *dragImage_ = nullptr;
    QPoint dragHotSpot_;
    QTreeWidgetItem *highlighted_ = nullptr;
};

class CExecutableProjectView : public CProjectView {
    Q_OBJECT
public:
    explicit CExecutableProjectView(CExecutableProject &project, QWidget *parent = nullptr);
    ~CExecutableProjectView() override;

    QTreeWidgetItem *excludeFolder() const { return excludeFolder_; }
    QTreeWidgetItem *generatedFolder() const { return generatedFolder_; }

    void CreateImageLists() override;
    bool FillTree() override;
    void DeleteAllNodes() override;
    QTreeWidgetItem *InsertProjectNode() override;
    QTreeWidgetItem *InsertModuleNode(CModule *module, Place place, QTreeWidgetItem *parent) override;
    bool IsFixedNode(const QTreeWidgetItem *node) const override;
    bool IsDropTarget(const QTreeWidgetItem *node) const override;

    // The nodes under "Generated Files": where the generated files of the
    // project, and later of its modules, and the state images of the
    // project's options enter the tree.
    void BuildGeneratedFiles();
    // The refresh a module node gets once inserted (1411): its image and
    // label by what it carries, and a real module's node under
    // "Generated Files".
    void RefreshModuleNode(QTreeWidgetItem *node);
    // A module's node under "Generated Files": its includes and the files
    // its build makes, made again; removed with its pseudo-modules.
    void BuildModuleGeneratedNodes(const CModule &module);
    void RemoveGeneratedNodes(const CModule &module);
    void CloseGeneratedFileDocuments();

    CModule *FindGeneratedModule(const std::string &fileName) override;
    bool HasOpenGeneratedModules() const override;
    void CloseGeneratedModules() override { CloseGeneratedFileDocuments(); }

private:
    bool isUnderGenerated(const QTreeWidgetItem *node) const;

    QTreeWidgetItem *excludeFolder_ = nullptr;
    QTreeWidgetItem *generatedFolder_ = nullptr;
    std::vector<std::unique_ptr<CModule>> generated_;
    struct ModuleNodes {
        QTreeWidgetItem *item = nullptr;
        std::vector<std::unique_ptr<CModule>> files;
    };
    std::map<const CModule *, ModuleNodes> moduleNodes_;
};

class CArchiveProjectView : public CProjectView {
    Q_OBJECT
public:
    using CProjectView::CProjectView;
    void CreateImageLists() override;
};

class CWizardProjectView : public CProjectView {
    Q_OBJECT
public:
    using CProjectView::CProjectView;
    void CreateImageLists() override;
    bool IsFixedNode(const QTreeWidgetItem *) const override { return true; }
    bool IsDropTarget(const QTreeWidgetItem *) const override { return false; }
};

// The view of the project's kind.
std::unique_ptr<CProjectView> MakeProjectView(CProject &project);

// Point of a mouse message: x in the low, y in the high 16 bits.
std::uintptr_t PackPoint(QPoint point);
QPoint UnpackPoint(std::uintptr_t packed);

}  // namespace plover51
