/*
 * Gives the debugger's tree windows their shared behaviour: messages that reach them through the
 * router handle, commands from their context menu, and switches kept in the profile. A refresh or
 * show message that arrives during a board call is put off and posted again when the call ends;
 * otherwise it runs Rebuild or ShowValues, which the derived windows override. Menu choices go to
 * OnCommand first, and an id it refuses leaves through the commandChosen signal.
 */
#include "plover51/debug/debug_tree_ctrl.h"

#include "platform/qt/message_router.h"
#include "plover51/debug/debug_commands.h"
#include "plover51/debug/memval.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

namespace plover51 {

namespace {

struct Option {
    int command;
    const char *key;
};
// The commands that have a saved switch. An id outside this table has no key, so option() reads it
// as off and toggleOption() writes nothing.
constexpr Option Options[] = {
    {cmd::HexOption, "Hex"},
    {cmd::ShowAddressesOption, "Show Addresses"},
    {cmd::ShowPreviousValueOption, "Show Previous Value"},
};

const char *optionKey(int command)
{
    for (const Option &o : Options)
        if (o.command == command)
            return o.key;
    return nullptr;
}

QString optionSection(const QString &name) { return QStringLiteral("Watches\\") + name; }

}  // namespace

ZDebugTreeCtrl::ZDebugTreeCtrl(const QString &name, int normalBitmap, int stateBitmap, QWidget *parent)
    : QTreeWidget(parent), name_(name), normalBitmap_(normalBitmap), stateBitmap_(stateBitmap)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    // Under a router of another type handle_ stays NoWindow, and the destructor then has nothing
    // to unregister.
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        handle_ = router->registerWindow(this, [this](const platform::Message &m) { return onMessage(m); });
}

ZDebugTreeCtrl::~ZDebugTreeCtrl()
{
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        if (handle_ != platform::NoWindow)
            router->unregisterWindow(handle_);
}

bool ZDebugTreeCtrl::option(int command) const
{
    const char *key = optionKey(command);
    return key != nullptr && GetProfileInt(optionSection(name_), QString::fromLatin1(key), 1) != 0;
}

void ZDebugTreeCtrl::toggleOption(int command)
{
    if (const char *key = optionKey(command))
        WriteProfileInt(optionSection(name_), QString::fromLatin1(key), option(command) ? 0 : 1);
}

void ZDebugTreeCtrl::Upload()
{
    // The held values are marked before Load so that it finds them out of date, and the display
    // comes last to draw what was loaded.
    MarkStale();
    Load();
    ShowValues(0);
}

void ZDebugTreeCtrl::ChangeValue()
{
    // The saved point is in the tree's coordinates, while the click must land in the viewport's,
    // which start below the header. Qt's event queue owns the posted event and deletes it.
    const QPoint at = viewport()->mapFrom(this, menuPoint_);
    const QPoint global = viewport()->mapToGlobal(at);
    QCoreApplication::postEvent(
        viewport(),
        new QMouseEvent(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

bool ZDebugTreeCtrl::OnCommand(int id)
{
    switch (id) {
    case cmd::UploadWatches: Upload(); return true;
    case cmd::DownloadWatches: Download(); return true;
    case cmd::ChangeValue: ChangeValue(); return true;
    case cmd::RefreshWatch: ShowValues(0); return true;
    case cmd::HexOption:
        toggleOption(id);
        ShowValues(0);
        return true;
    // The two other checkable options end here too: false sends their id on through commandChosen,
    // and the owner has to act on it.
    default: return false;
    }
}

void ZDebugTreeCtrl::AddContextMenuItems(QMenu &menu, const QPoint &point)
{
    menuPoint_ = point;
    auto add = [&](int id, const char *text, bool checkable) {
        QAction *action = menu.addAction(QString::fromLatin1(text));
        if (checkable) {
            action->setCheckable(true);
            action->setChecked(option(id));
        }
        connect(action, &QAction::triggered, this, [this, id] {
            if (!OnCommand(id))
                emit commandChosen(id);
        });
    };
    add(cmd::ChangeValue, "Change Value", false);
    add(cmd::RefreshWatch, "Refresh Watch", false);
    add(cmd::UploadWatches, "Upload Watches", false);
    add(cmd::DownloadWatches, "Download Watches", false);
    menu.addSeparator();
    add(cmd::HexOption, "Hex", true);
    add(cmd::ShowAddressesOption, "Show Addresses", true);
    add(cmd::ShowPreviousValueOption, "Show Previous Value", true);
    menu.addSeparator();
}

// True means the message was put off and the caller must not act on it now. Each id waits
// separately, so one refresh and one show can both be pending, but repeats of either collapse into
// one.
bool ZDebugTreeCtrl::waitForBoardCall(unsigned id)
{
    MemoryPages *pages = ThePloverApp() != nullptr ? ThePloverApp()->memoryPages() : nullptr;
    if (pages == nullptr || !pages->BoardCallUnderway())
        return false;
    // The call in progress holds the link, and the windows' messages run
    // while it waits: the refresh comes again, once, when it has ended (a
    // window gone by then gets nothing).
    if (waiting_.insert(id).second)
        pages->AfterBoardCall([handle = handle_, id] { platform::postMessage(handle, id); });
    return true;
}

std::intptr_t ZDebugTreeCtrl::onMessage(const platform::Message &message)
{
    if (message.id == WM_REFRESH_VALUES || message.id == WM_SHOW_VALUES) {
        if (waitForBoardCall(message.id))
            return 1;
        // Without this the id would stay in the set, and the next message put off would never be
        // posted again.
        waiting_.erase(message.id);
    }
    switch (message.id) {
    case WM_REFRESH_VALUES:
        if (GetIdeMode() == 1)
            Rebuild();
        return 1;
    case WM_EDIT_VALUE: EditSelected(); return 1;
    case WM_SHOW_VALUES: ShowValues(0); return 1;
    default: return 0;
    }
}

}  // namespace plover51
