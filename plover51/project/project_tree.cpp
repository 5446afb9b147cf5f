/*
 * Builds a tree widget from a project's modules and reports what the user does in it to the main
 * frame as messages. Create() chooses the image lists and then fills the tree, in that order
 * because nodes draw their icon as they are inserted. Nodes carry plain pointers to the project
 * and its modules in their item data, and own neither. The mouse handlers share a small press and
 * drag state, while the drag image and drop highlight are driven through public methods. For
 * executable projects a derived view adds two folders and owns the pseudo-modules of generated
 * files, whose nodes have to be deleted before them.
 */
#include "plover51/project/project_tree.h"

#include "plover51/project/generated_nodes.h"
#include "plover51/project/tree_images.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

#include "platform/qt/command_table.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>

#include <strings.h>

namespace plover51 {

namespace {

// All four are kept in column 0. What DataRole points to depends on KindRole, so the kind is read
// first. A role that was not set reads as 0, which means no data, image 0 or no state image.
enum Role : int { KindRole = Qt::UserRole, DataRole, ImageRole, StateRole };

}  // namespace

// Each coordinate is cut to 16 unsigned bits before the two are joined; otherwise the sign bits of
// a negative x would overwrite y. For (-3, 20), x becomes 0xFFFD and y 0x0014, giving 0x0014FFFD.
// Coordinates outside -32768 to 32767 do not survive the round trip.
std::uintptr_t PackPoint(QPoint point)
{
    return (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(point.y())) << 16) |
        static_cast<std::uint16_t>(point.x());
}

QPoint UnpackPoint(std::uintptr_t packed)
{
    // The signed 16-bit casts bring negative coordinates back, as when the mouse is dragged left
    // of or above the view: 0xFFFD becomes -3 again.
    return {static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>((packed >> 16) & 0xFFFF)};
}

// --- CProjectView -----------------------------------------------------------------

CProjectView::CProjectView(CProject &project, QWidget *parent) : QTreeWidget(parent), project_(project)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These triggers have an effect on nodes flagged Qt::ItemIsEditable, a flag newNode leaves out
    // and the project and module inserts add.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setExpandsOnDoubleClick(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Qt starts no drag of its own here. Dragging nodes is built from mouse messages, and Qt's
    // drag and drop serves for files coming in.
    setDragDropMode(QAbstractItemView::DropOnly);
    setFrameShape(QFrame::NoFrame);
}

CProjectView::~CProjectView()
{
    // The modules may be gone already: the nodes go without them.
    blockSignals(true);
    // Deleting the items does not follow the module pointers in their data, which are mere numbers
    // to Qt.
    clear();
}

// Kept apart from the constructor because both calls are virtual: made while the base is being
// constructed, they would reach the base versions and not those of the derived view.
void CProjectView::Create()
{
    CreateImageLists();
    FillTree();
}

// The icon is twice as wide as one image, to hold state and normal image side by side: 16 by 15
// images give a 32 by 15 icon. Nodes that already exist keep their old icon until their image or
// state is set again.
void CProjectView::setImageLists(int normal, int state, QSize size)
{
    normalList_ = normal;
    stateList_ = state;
    imageSize_ = size;
    setIconSize(QSize(size.width() * 2, size.height()));
}

void CProjectView::CreateImageLists() { setImageLists(PlainImages, PlainStates, QSize(16, 15)); }

// The empty size is what switches images off: applyIcon then returns early and IsOnStateImage
// answers false.
void CProjectView::DeleteImageLists() { setImageLists(0, 0, QSize()); }

void CProjectView::applyIcon(QTreeWidgetItem *node) const
{
    if (imageSize_.isEmpty())
        return;
    QPixmap icon(iconSize());
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    // Without a state the left half stays transparent, so the normal image keeps its place and
    // labels line up.
    if (const int state = StateOf(node); state != 0)
        painter.drawPixmap(0, 0, TreeImage(stateList_, state, imageSize_));
    painter.drawPixmap(imageSize_.width(), 0, TreeImage(normalList_, ImageOf(node), imageSize_));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    node->setIcon(0, QIcon(icon));
}

int CProjectView::ImageOf(const QTreeWidgetItem *node) const { return node->data(0, ImageRole).toInt(); }

int CProjectView::StateOf(const QTreeWidgetItem *node) const { return node->data(0, StateRole).toInt(); }

void CProjectView::SetImage(QTreeWidgetItem *node, int image)
{
    // Stored first, since applyIcon reads image and state back from the node.
    node->setData(0, ImageRole, image);
    applyIcon(node);
}

void CProjectView::SetState(QTreeWidgetItem *node, int state)
{
    node->setData(0, StateRole, state);
    applyIcon(node);
}

void CProjectView::SetBold(QTreeWidgetItem *node, bool bold)
{
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
}

// The kind is tested before the cast because the project node keeps a CProject pointer in the same
// role. Null, the project node and folders all give null.
CModule *CProjectView::ModuleOf(const QTreeWidgetItem *node)
{
    if (node == nullptr || node->data(0, KindRole).toInt() != ModuleData)
        return nullptr;
    return reinterpret_cast<CModule *>(node->data(0, DataRole).value<quintptr>());
}

bool CProjectView::HasData(const QTreeWidgetItem *node)
{
    return node != nullptr && node->data(0, KindRole).toInt() != NoData;
}

// Makes an item that can be selected but not edited and puts it in the tree, which owns it from
// then on. Without a parent it becomes a top-level node and the place is ignored. The result is
// null when Place::After names no child of that parent.
QTreeWidgetItem *CProjectView::newNode(QTreeWidgetItem *parent, Place place, const QString &label, int image)
{
    auto *node = new QTreeWidgetItem(QStringList(label));
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    node->setData(0, ImageRole, image);
    if (parent == nullptr) {
        addTopLevelItem(node);
    } else if (place.kind == Place::First) {
        parent->insertChild(0, node);
    } else if (place.kind == Place::After) {
        const int at = place.after != nullptr ? parent->indexOfChild(place.after) : -1;
        // The item is not in the tree yet, so nothing else would free it.
        if (at < 0) {
            delete node;
            return nullptr;
        }
        parent->insertChild(at + 1, node);
    } else {
        parent->addChild(node);
    }
    applyIcon(node);
    return node;
}

// Expects an empty tree: another call adds a second top-level node and points projectNode_ at that
// one.
QTreeWidgetItem *CProjectView::InsertProjectNode()
{
    projectNode_ = newNode(nullptr, {}, QString::fromStdString(GetPathTitle(project_.path())), ProjectImage);
    // Shows the expander even while the project has no modules.
    projectNode_->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    projectNode_->setFlags(projectNode_->flags() | Qt::ItemIsEditable);
    projectNode_->setData(0, KindRole, ProjectData);
    projectNode_->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(&project_)));
    return projectNode_;
}

// A null parent stands for the project node, which must exist already. On failure the module is
// left untouched; on success it is tied to this project and to the document the host reports for
// its path.
QTreeWidgetItem *CProjectView::InsertModuleNode(CModule *module, Place place, QTreeWidgetItem *parent)
{
    if (module == nullptr || projectNode_ == nullptr)
        return nullptr;
    QTreeWidgetItem *node = newNode(parent != nullptr ? parent : projectNode_, place,
                                    QString::fromStdString(module->GetFileName()), ModuleImage);
    if (node == nullptr)
        return nullptr;
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setData(0, KindRole, ModuleData);
    node->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(module)));
    module->setProject(&project_);
    module->setDocument(project_.host().documentOn(module->GetPath()));
    return node;
}

bool CProjectView::FillTree()
{
    if (InsertProjectNode() == nullptr) {
        FormatMessageBox(MB_ICONERROR, "Unable to create the project view!");
        return false;
    }
    // The default place is Last, so the nodes follow the project's module order. A failure stops
    // the fill but leaves the nodes made so far.
    for (const auto &module : project_.modules())
        if (InsertModuleNode(module.get(), {}, nullptr) == nullptr) {
            FormatMessageBox(MB_ICONERROR, "Unable to create the project view!");
            return false;
        }
    scrollToItem(projectNode_);
    projectNode_->setExpanded(true);
    return true;
}

// The stored item pointers are reset along with the items, since clear() deletes what they point
// to. InsertProjectNode must run again before modules can be inserted.
void CProjectView::DeleteAllNodes()
{
    EndDragImage();
    highlighted_ = nullptr;
    pressed_ = nullptr;
    clear();
    projectNode_ = nullptr;
}

bool CProjectView::IsFixedNode(const QTreeWidgetItem *node) const { return node == projectNode_; }

bool CProjectView::IsDropTarget(const QTreeWidgetItem *node) const { return node != nullptr; }

void CProjectView::RefreshDocumentTitles()
{
    for (QTreeWidgetItem *node : AllNodes())
        if (const CModule *module = ModuleOf(node); module != nullptr && module->document() != nullptr)
            module->document()->RefreshTitles();
}

// Compares addresses without following the pointer, so it can be asked about an item that may have
// been deleted. SetDropHighlight relies on this.
bool CProjectView::Contains(const QTreeWidgetItem *node) const
{
    if (node == nullptr)
        return false;
    for (QTreeWidgetItem *candidate : AllNodes())
        if (candidate == node)
            return true;
    return false;
}

QTreeWidgetItem *CProjectView::FindNode(const CModule *module) const
{
    for (QTreeWidgetItem *node : AllNodes())
        if (ModuleOf(node) == module)
            return node;
    return nullptr;
}

// The iterator wants a non-const tree, but the walk changes nothing. Children of collapsed nodes
// are included. The result is a copy of the pointers, not a live view.
std::vector<QTreeWidgetItem *> CProjectView::AllNodes() const
{
    std::vector<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<CProjectView *>(this)); *it != nullptr; ++it)
        nodes.push_back(*it);
    return nodes;
}

// Walks the whole tree to get the selection from top to bottom, whatever order the nodes were
// clicked in.
std::vector<QTreeWidgetItem *> CProjectView::SelectedNodes() const
{
    std::vector<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItem *node : AllNodes())
        if (node->isSelected())
            nodes.push_back(node);
    return nodes;
}

bool CProjectView::IsOnStateImage(const QTreeWidgetItem *node, QPoint point) const
{
    const QRect row = visualItemRect(node);
    if (!row.contains(point) || imageSize_.isEmpty())
        return false;
    // The icon starts the row; the state image is its left half.
    const int left = row.left() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The range reaches two pixels further left than the image. With the row at 20, a margin of 2
    // and images 16 wide, left is 23 and x from 21 to 38 counts as a hit.
    return point.x() >= left - 2 && point.x() < left + imageSize_.width();
}

// Text and file lists travel in the shared payload, so they outlive the event handler that made
// them. Nodes and modules go as bare pointers and get no such protection.
void CProjectView::postToFrame(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::shared_ptr<platform::MessagePayload> payload) const
{
    platform::postMessage(project_.host().frame(), message, wParam, lParam, std::move(payload));
}

// --- The drag -----------------------------------------------------------------------

void CProjectView::BeginDragImage(QTreeWidgetItem *node, QPoint point)
{
    // Drops the label of an earlier drag, so there is at most one.
    EndDragImage();
    const QRect rect = visualItemRect(node);
    dragImage_ = new QLabel(viewport());
    // Lets mouse events pass through the label to the tree beneath it.
    dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label is still hidden at this point, so the grab shows the row alone.
    dragImage_->setPixmap(viewport()->grab(rect));
    dragImage_->resize(rect.size());
    // The label sits one pixel up and left of the mouse: a point of (50, 40) places it at (49,
    // 39).
    dragHotSpot_ = QPoint(1, 1);
    MoveDragImage(point);
    dragImage_->show();
}

void CProjectView::MoveDragImage(QPoint point)
{
    if (dragImage_ != nullptr)
        dragImage_->move(point - dragHotSpot_);
}

void CProjectView::EndDragImage()
{
    delete dragImage_;
    dragImage_ = nullptr;
}

// Moves the highlight to another node; null just removes it.
void CProjectView::SetDropHighlight(QTreeWidgetItem *node)
{
    // The old node may have been deleted since it was highlighted, so it is looked up before it is
    // touched.
    if (highlighted_ != nullptr && Contains(highlighted_))
        highlighted_->setBackground(0, QBrush());
    highlighted_ = node;
    if (node != nullptr) {
        QColor colour = palette().color(QPalette::Highlight);
        // Partly transparent, to keep the label readable.
        colour.setAlpha(90);
        node->setBackground(0, colour);
    }
}

// --- Input ---------------------------------------------------------------------------

void CProjectView::mousePressEvent(QMouseEvent *event)
{
    pressPoint_ = event->position().toPoint();
    // Stays null for other buttons and for empty space, which keeps mouseMoveEvent from starting a
    // drag.
    pressed_ = event->button() == Qt::LeftButton ? itemAt(pressPoint_) : nullptr;
    dragging_ = false;
    QTreeWidget::mousePressEvent(event);
}

void CProjectView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const auto view = reinterpret_cast<std::intptr_t>(this);
    const platform::WindowHandle frame = project_.host().frame();
    // A drag begins once the mouse has gone far enough from the press point, counted as horizontal
    // plus vertical distance: with a threshold of 10, 6 across and 4 down is enough. The frame
    // decides by its answer, which is why this message is sent and its result awaited. After a
    // refusal the next move asks again.
    if (!dragging_ && pressed_ != nullptr && (event->buttons() & Qt::LeftButton) &&
        (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())
        dragging_ =
            platform::sendMessage(frame, WM_PM_BEGIN_DRAG, reinterpret_cast<std::uintptr_t>(pressed_), view) != 0;
    // The base handler is skipped during a drag, as it would extend the selection along the way.
    if (dragging_) {
        platform::sendMessage(frame, WM_PM_DRAG_MOVE, PackPoint(point), view);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CProjectView::mouseReleaseEvent(QMouseEvent *event)
{
    // Remembered before the reset, because the base handler must not take the end of a drag for a
    // click, which could open the label editor.
    const bool wasDragging = dragging_;
    dragging_ = false;
    pressed_ = nullptr;
    // Posted for each release of the left button, whether or not a drag was under way, so its
    // handler cannot assume one.
    if (event->button() == Qt::LeftButton)
        postToFrame(WM_PM_DROP, 0, reinterpret_cast<std::intptr_t>(this));
    if (!wasDragging)
        QTreeWidget::mouseReleaseEvent(event);
}

void CProjectView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (QTreeWidgetItem *node = itemAt(point)) {
        const bool onState = IsOnStateImage(node, point);
        // The node and the half of the icon under the mouse choose between four messages. Folders
        // count as modules here, so the node passed along need not carry one.
        const unsigned message = node == projectNode_
            ? (onState ? WM_PM_TOGGLE_DEBUG_INFO_ICON : WM_PM_TOGGLE_DEBUG_INFO)
            : (onState ? WM_PM_SAVE_MODULE : WM_PM_OPEN_MODULE);
        postToFrame(message, reinterpret_cast<std::uintptr_t>(&project_), reinterpret_cast<std::intptr_t>(node));
    }
    // Still needed after the message: the base expands or collapses the node.
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CProjectView::keyPressEvent(QKeyEvent *event)
{
    QTreeWidgetItem *node = currentItem();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While a label is being edited, Enter and Delete belong to the editor.
    if (node != nullptr && state() != QAbstractItemView::EditingState) {
        const auto project = reinterpret_cast<std::uintptr_t>(&project_);
        // Delete does nothing on the project node. For other nodes the command is queued, so it
        // runs after this handler and the base handler have finished with the current item.
        if (node == projectNode_) {
            if (enter)
                postToFrame(WM_PM_PROJECT_ENTER, project, 0);
        } else if (enter) {
            postToFrame(WM_PM_OPEN_MODULE_ENTER, project, reinterpret_cast<std::intptr_t>(node));
        } else if (event->key() == Qt::Key_Delete) {
            // The frame's Delete Module(s) command, as if chosen.
            if (CPLOVERApp *app = ThePloverApp(); app != nullptr && app->mainFrame() != nullptr)
                if (QAction *command = app->mainFrame()->commands().action(cmd::DeleteModules))
                    QMetaObject::invokeMethod(command, &QAction::trigger, Qt::QueuedConnection);
        }
    }
    QTreeWidget::keyPressEvent(event);
}

namespace {

// Keeps the order of the drop and leaves out URLs that are not local files. Missing data or data
// without URLs gives an empty list.
std::vector<std::string> localFiles(const QMimeData *data)
{
    std::vector<std::string> files;
    if (data != nullptr && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile().toStdString());
    return files;
}

}  // namespace

void CProjectView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base version is not called, since it would judge by the node under the mouse, and the nodes
// are not flagged as accepting drops. For files the position does not matter.
void CProjectView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CProjectView::dropEvent(QDropEvent *event)
{
    std::vector<std::string> files = localFiles(event->mimeData());
    if (files.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    // No position is passed on; the files are moved into the payload.
    postToFrame(WM_PM_DROP_FILES, 0, 0, std::make_shared<DroppedFilesPayload>(std::move(files)));
}

// A false result from the base means no editing began, and the frame then hears nothing.
bool CProjectView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTreeWidget::edit(index, trigger, event))
        return false;
    if (QTreeWidgetItem *node = itemFromIndex(index))
        postToFrame(node == projectNode_ ? WM_PM_BEGIN_EDIT_PROJECT : WM_PM_BEGIN_EDIT_MODULE,
                    reinterpret_cast<std::uintptr_t>(node), reinterpret_cast<std::intptr_t>(this));
    return true;
}

void CProjectView::commitData(QWidget *editor)
{
    // The label is not taken as typed: the project manager renames the
    // module and the label shows its name afterwards.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // The editor does not say which node it belongs to, so the current item is taken as the edited
    // one.
    QTreeWidgetItem *node = currentItem();
    if (line == nullptr || node == nullptr)
        return;
    if (node == projectNode_) {
        // Carries the node and the view, but not the typed text.
        postToFrame(WM_PM_END_EDIT_PROJECT, reinterpret_cast<std::uintptr_t>(node),
                    reinterpret_cast<std::intptr_t>(this));
    } else if (CModule *module = ModuleOf(node)) {
        // The text is copied into the payload, so the message does not depend on the editor still
        // existing.
        postToFrame(WM_PM_RENAME_MODULE, 0, reinterpret_cast<std::intptr_t>(module),
                    std::make_shared<platform::TextPayload>(line->text().toStdString()));
    }
}

// --- CExecutableProjectView ------------------------------------------------------------

CExecutableProjectView::CExecutableProjectView(CExecutableProject &project, QWidget *parent)
    : CProjectView(project, parent)
{
}

// Clears the tree here, while the pseudo-modules its nodes point to still exist; they are
// destroyed right after this body. The base destructor then finds an empty tree.
CExecutableProjectView::~CExecutableProjectView()
{
    blockSignals(true);
    clear();
}

void CExecutableProjectView::CreateImageLists() { setImageLists(ExecutableImages, ExecutableStates, QSize(16, 15)); }

QTreeWidgetItem *CExecutableProjectView::InsertProjectNode()
{
    QTreeWidgetItem *node = CProjectView::InsertProjectNode();
    // The cast holds because the constructor takes nothing but a CExecutableProject.
    const auto &executable = static_cast<const CExecutableProject &>(project());
    SetState(node, ProjectStateImage(executable));
    // The folders are the first children of the project node. Included modules are later placed
    // above them by FillTree.
    excludeFolder_ = newNode(node, {}, QStringLiteral("Exclude From Build"), ExcludeFolderImage);
    generatedFolder_ = newNode(node, {}, QStringLiteral("Generated Files"), GeneratedFolderImage);
    for (QTreeWidgetItem *folder : {excludeFolder_, generatedFolder_})
        folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

// The image, the short label and the nodes for generated files do not come from this call but from
// the refresh it posts, also for pseudo-modules. The view is passed as a CProjectView pointer and
// has to be cast back to that same type.
QTreeWidgetItem *CExecutableProjectView::InsertModuleNode(CModule *module, Place place, QTreeWidgetItem *parent)
{
    QTreeWidgetItem *node = CProjectView::InsertModuleNode(module, place, parent);
    // A start without the workspace leaves the nodes as they are made.
    if (node != nullptr && !project().host().workspaceMissing())
        postToFrame(WM_PM_REFRESH_MODULE_NODE, reinterpret_cast<std::uintptr_t>(static_cast<CProjectView *>(this)),
                    reinterpret_cast<std::intptr_t>(node));
    return node;
}

bool CExecutableProjectView::FillTree()
{
    if (InsertProjectNode() == nullptr) {
        FormatMessageBox(MB_ICONERROR, "Unable to create project view!");
        return false;
    }
    // Included modules form a chain above the two folders, each after the one before. For A,
    // excluded B and C: A goes first, B into the exclude folder and C after A, giving A, C,
    // Exclude From Build, Generated Files.
    QTreeWidgetItem *lastIncluded = nullptr;
    for (const auto &module : project().modules()) {
        QTreeWidgetItem *node = nullptr;
        if (module->excluded()) {
            node = InsertModuleNode(module.get(), {}, excludeFolder_);
        } else {
            const Place place =
                lastIncluded != nullptr ? Place{Place::After, lastIncluded} : Place{Place::First, nullptr};
            node = lastIncluded = InsertModuleNode(module.get(), place, nullptr);
        }
        if (node == nullptr) {
            FormatMessageBox(MB_ICONERROR, "Unable to create project view!");
            return false;
        }
    }
    BuildGeneratedFiles();
    scrollToItem(projectNode());
    projectNode()->setExpanded(true);
    return true;
}

// Adds to generated_ without emptying it, so a rebuild has to go through DeleteAllNodes first.
// Does nothing when the folder has not been made.
void CExecutableProjectView::BuildGeneratedFiles()
{
    if (generatedFolder_ == nullptr)
        return;
    QTreeWidgetItem *previous = nullptr;
    for (const GeneratedFileNode &file :
         ProjectGeneratedFiles(static_cast<const CExecutableProject &>(project()), GetToolChain())) {
        // The vector holds owning pointers, so when it grows the modules stay where they are and
        // the nodes' pointers remain valid.
        generated_.push_back(CModule::Generated(GetPathFileName(file.path), file.description, &project()));
        // Starting at First keeps the project's own files above any module nodes already in the
        // folder.
        const Place place = previous != nullptr ? Place{Place::After, previous} : Place{Place::First, nullptr};
        previous = InsertModuleNode(generated_.back().get(), place, generatedFolder_);
        if (previous == nullptr) {
            FormatMessageBox(MB_ICONERROR, "Unable to add to the project view!");
            return;
        }
    }
}

// Rebuilds from nothing: the old nodes and pseudo-modules go first, then come the includes, the
// groups and the ungrouped files. If the folder is missing or there is nothing to show, the module
// ends up without a node here. A failure leaves what was already made, to be removed by the next
// call.
void CExecutableProjectView::BuildModuleGeneratedNodes(const CModule &module)
{
    RemoveGeneratedNodes(module);
    const std::optional<ModuleGeneratedNodes> made = generatedFolder_ != nullptr
        ? ModuleGeneratedFiles(module, GetToolChain(), project().host().includeDirectory())
        : std::nullopt;
    if (!made)
        return;
    ModuleNodes &nodes = moduleNodes_[&module];
    const auto failed = [] { FormatMessageBox(MB_ICONERROR, "Unable to add to the project view!"); };
    // Group nodes get no kind, so HasData is false for them and they count as fixed. They are
    // expanded after insertion, since expanding an item outside a tree has no effect.
    const auto group = [&](QTreeWidgetItem *parent, const std::string &label, int image) {
        QTreeWidgetItem *item = newNode(parent, {}, QString::fromStdString(label), image);
        if (item != nullptr) {
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            item->setExpanded(true);
        }
        return item;
    };
    // Each file a pseudo-module named by its path from the project folder.
    const auto files = [&](QTreeWidgetItem *parent, const std::vector<GeneratedFileNode> &list) {
        for (const GeneratedFileNode &file : list) {
            // Stored before the node is made, because the node keeps just a plain pointer to the
            // pseudo-module.
            nodes.files.push_back(
                CModule::Generated(project().GetRelativePath(file.path), file.description, &project()));
            if (InsertModuleNode(nodes.files.back().get(), {}, parent) == nullptr)
                return false;
        }
        return true;
    };
    nodes.item = group(generatedFolder_, made->label, ModuleImage);
    // Checked before use: with a null parent, newNode would put the group at the top level of the
    // tree.
    QTreeWidgetItem *includes = nodes.item != nullptr ? group(nodes.item, "Includes", GeneratedFileImage) : nullptr;
    if (includes == nullptr || !files(includes, made->includes))
        return failed();
    for (const GeneratedGroup &g : made->groups) {
        QTreeWidgetItem *item = group(nodes.item, g.label, g.image);
        if (item == nullptr || !files(item, g.files))
            return failed();
    }
    if (!files(nodes.item, made->files))
        return failed();
}

void CExecutableProjectView::RemoveGeneratedNodes(const CModule &module)
{
    const auto found = moduleNodes_.find(&module);
    if (found == moduleNodes_.end())
        return;
    // Deleting the item takes it out of the folder together with its children. This comes before
    // the erase, which frees the pseudo-modules those children point to.
    delete found->second.item;
    moduleNodes_.erase(found);
}

void CExecutableProjectView::DeleteAllNodes()
{
    // The folder and its nodes go before the pseudo-modules they refer to are freed by the two
    // clears below.
    if (generatedFolder_ != nullptr)
        delete generatedFolder_;
    generated_.clear();
    moduleNodes_.clear();
    excludeFolder_ = nullptr;
    generatedFolder_ = nullptr;
    CProjectView::DeleteAllNodes();
}

bool CExecutableProjectView::isUnderGenerated(const QTreeWidgetItem *node) const
{
    // Starts at the parent, so the folder itself is not under itself. Without a folder the answer
    // is false.
    for (const QTreeWidgetItem *up = node != nullptr ? node->parent() : nullptr; up != nullptr; up = up->parent())
        if (up == generatedFolder_)
            return true;
    return false;
}

// The test for missing data also covers the generated files folder, the group nodes and null. That
// leaves the project's real modules free to be dragged or deleted.
bool CExecutableProjectView::IsFixedNode(const QTreeWidgetItem *node) const
{
    const CModule *module = ModuleOf(node);
    return node == projectNode() || node == excludeFolder_ || isUnderGenerated(node) || !HasData(node) ||
        (module != nullptr && module->generated());
}

// The exclude folder is the one node without data that takes a drop; the project node and real
// modules do too.
bool CExecutableProjectView::IsDropTarget(const QTreeWidgetItem *node) const
{
    if (node == nullptr)
        return false;
    if (node == excludeFolder_)
        return true;
    const CModule *module = ModuleOf(node);
    return !isUnderGenerated(node) && HasData(node) && !(module != nullptr && module->generated());
}

void CExecutableProjectView::RefreshModuleNode(QTreeWidgetItem *node)
{
    CModule *module = ModuleOf(node);
    if (module == nullptr)
        return;
    // Excluded is tested first, so it wins over generated.
    SetImage(node, module->excluded() ? ExcludedModuleImage : module->generated() ? GeneratedFileImage : ModuleImage);
    SetState(node, 0);
    if (module->generated()) {
        // Named like the project, or a folder above it: its extension says
        // enough.
        const std::string title = GetPathTitle(module->GetFileName());
        // Compared without regard to case. Under a project labelled demo, demo.hex shows just its
        // extension, while startup.obj keeps its full name unless a node above it is called
        // startup.
        bool short_ = false;
        for (const QTreeWidgetItem *up = node->parent(); up != nullptr && !short_; up = up->parent())
            short_ = SameNoCase(title, GetPathTitle(up->text(0).toStdString()));
        if (projectNode() != nullptr)
            short_ = short_ || SameNoCase(title, GetPathTitle(projectNode()->text(0).toStdString()));
        node->setText(0,
                      QString::fromStdString(short_ ? GetPathExtension(module->GetFileName()) : module->GetFileName()));
    } else {
        // Left to real modules. The nodes built here are refreshed in turn, and if pseudo-modules
        // came this way too, each would build further nodes without end.
        BuildModuleGeneratedNodes(*module);
    }
}

void CExecutableProjectView::CloseGeneratedFileDocuments()
{
    if (generatedFolder_ == nullptr)
        return;
    for (int i = 0; i < generatedFolder_->childCount(); ++i)
        if (CModule *module = ModuleOf(generatedFolder_->child(i)); module != nullptr && module->generated())
            module->Close();
}

// Searches the project's own generated files, which are named without a folder, so a name with a
// path finds nothing. The view keeps ownership, and the pointer is good until DeleteAllNodes.
CModule *CExecutableProjectView::FindGeneratedModule(const std::string &fileName)
{
    for (const auto &module : generated_)
        if (SameNoCase(module->GetFileName(), fileName))
            return module.get();
    return nullptr;
}

// Counts the project's generated files as well as those listed under each module.
bool CExecutableProjectView::HasOpenGeneratedModules() const
{
    const auto open = [](const auto &m) { return m->IsOpen(); };
    return std::any_of(generated_.begin(), generated_.end(), open) ||
        std::any_of(moduleNodes_.begin(), moduleNodes_.end(), [&](const auto &entry) {
               return std::any_of(entry.second.files.begin(), entry.second.files.end(), open);
           });
}

// --- The library and wizard trees ---------------------------------------------------------

void CArchiveProjectView::CreateImageLists() { setImageLists(ArchiveImages, ArchiveStates, QSize(23, 20)); }

void CWizardProjectView::CreateImageLists() { setImageLists(WizardImages, WizardStates, QSize(23, 20)); }

// The caller owns the view and still has to call Create() to fill it. A project that is neither
// executable nor archive gets the wizard view.
std::unique_ptr<CProjectView> MakeProjectView(CProject &project)
{
    if (auto *executable = dynamic_cast<CExecutableProject *>(&project))
        return std::make_unique<CExecutableProjectView>(*executable);
    if (dynamic_cast<CArchiveProject *>(&project) != nullptr)
        return std::make_unique<CArchiveProjectView>(project);
    return std::make_unique<CWizardProjectView>(project);
}

}  // namespace plover51
