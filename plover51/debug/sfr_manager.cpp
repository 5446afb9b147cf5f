/*
 * Holds the SFR and Watch lists in two tabs and passes the debugger's requests and the user's
 * commands on to them. The SFR records live in the application's list, not in the widget; the tree
 * only shows them, so rows must go before their records do. Marking stale and refreshing reach
 * both lists, while loading, showing and commands go to the one in the current tab. Switching tabs
 * during a session rereads the target under the Busy state.
 */
#include "plover51/debug/sfr_manager.h"

#include "plover51/debug/debug_commands.h"
#include "plover51/debug/sfr_file.h"
#include "plover51/debug/sfr_tree.h"
#include "plover51/debug/watch_tree.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace plover51 {

ZSfrManager::ZSfrManager(MemoryPages *pages, const std::string &sfrFile, QWidget *parent)
    : QWidget(parent),
      pages_(pages),
      sfrFile_(sfrFile),
      tabs_(new QTabWidget(this)),
      sfrTree_(new ZSfrTree(tabs_)),
      watchTree_(new ZWatchTree(pages, tabs_))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->addTab(sfrTree_, QStringLiteral("SFR"));
    tabs_->addTab(watchTree_, QStringLiteral("Watch"));
    tabs_->setCurrentIndex(0);
    // Commands chosen in either tree come back through OnCommand, so that the column options are
    // handled here before the active list sees the rest.
    for (ZValueListTree *list : {static_cast<ZValueListTree *>(sfrTree_), static_cast<ZValueListTree *>(watchTree_)})
        connect(list, &ZDebugTreeCtrl::commandChosen, this, [this](int id) { OnCommand(id); });
    // Connected only after the tabs are added and the first one selected, so building the bar does
    // not run onTabChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &ZSfrManager::onTabChanged);
    loadSfrList();
}

ZSfrManager::~ZSfrManager()
{
    // The lists' windows go before the records they show.
    disconnect(tabs_, nullptr, this, nullptr);
    // Deleted by hand because the base class would destroy its children only after this body, when
    // the records are already gone. The trees are children of the tabs and go with them.
    delete tabs_;
    // Without an application object there is no list to empty.
    if (ThePloverApp() != nullptr)
        while (!IsSfrListEmpty())
            DeleteFirstSfr();
}

void ZSfrManager::loadSfrList()
{
    // Emptied first, because AddSfr would otherwise add the new file's registers to the old ones.
    while (!IsSfrListEmpty())
        DeleteFirstSfr();
    std::string problem;
    for (std::unique_ptr<MEMVAL> &sfr : LoadSfrDefinitionFile(sfrFile_, pages_, &problem))
        AddSfr(std::move(sfr));
    // A missing or unreadable file leaves the list empty without a word; a
    // file far too large for its kind is worth telling.
    if (!problem.empty())
        FormatMessageBox(MB_ICONWARNING, "%s The SFR list stays empty.", problem.c_str());
}

void ZSfrManager::SetSfrFile(const std::string &path)
{
    // The same path does nothing, so a file changed on disk is not read again this way.
    if (path == sfrFile_)
        return;
    sfrFile_ = path;
    // The rows go first: they show the records about to be replaced.
    sfrTree_->clear();
    loadSfrList();
}

// Null when there is no current tab or its page is not a value list; callers check for it.
ZValueListTree *ZSfrManager::ActiveList() const { return qobject_cast<ZValueListTree *>(tabs_->currentWidget()); }

// The messages are only posted, so this returns before either list has rebuilt itself.
void ZSfrManager::Refresh()
{
    for (ZValueListTree *list : {static_cast<ZValueListTree *>(sfrTree_), static_cast<ZValueListTree *>(watchTree_)})
        platform::postMessage(list->handle(), WM_REFRESH_VALUES);
}

void ZSfrManager::MarkStale()
{
    sfrTree_->MarkStale();
    watchTree_->MarkStale();
}

void ZSfrManager::LoadActive()
{
    if (ZValueListTree *list = ActiveList(); list != nullptr && isVisible())
        list->Load();
}

void ZSfrManager::ShowActive()
{
    if (ZValueListTree *list = ActiveList(); list != nullptr && isVisible())
        list->ShowValues(0);
}

bool ZSfrManager::OnCommand(int id)
{
    ZValueListTree *list = ActiveList();
    if (list == nullptr)
        return false;
    // Handled for the active list alone; its columns are laid out again at once to match the
    // switched option.
    if (id == cmd::ShowAddressesOption || id == cmd::ShowPreviousValueOption) {
        list->toggleOption(id);
        list->ResetColumns();
        return true;
    }
    return list->OnCommand(id);
}

void ZSfrManager::contextMenuEvent(QContextMenuEvent *event)
{
    ZValueListTree *list = ActiveList();
    if (list == nullptr)
        return;
    QMenu menu(this);
    // The event's position is relative to the bar, so it goes through screen coordinates to reach
    // the list's own.
    list->AddContextMenuItems(menu, list->mapFromGlobal(event->globalPos()));
    menu.exec(event->globalPos());
}

void ZSfrManager::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read once the bar is up: a board's answer is waited for with window
    // messages running, which must not happen in the middle of showing.
    if (ZValueListTree *list = ActiveList(); list != nullptr && TargetCanBeRead())
        platform::postMessage(list->handle(), WM_SHOW_VALUES);
}

void ZSfrManager::onTabChanged()
{
    if (GetIdeMode() != 1)
        return;
    // Kept so that the state found on entry can be put back at the end.
    const int state = GetDebugState();
    // The tab has already switched by now; only the reading is refused, with a beep.
    if (state == Running || state == Busy) {
        platform::beep(platform::IconKind::Error);
        return;
    }
    // Reading the target can let window messages run. With Busy set, a tab switch arriving
    // meanwhile ends at the check above instead of starting a second read. Any return added below
    // must restore the state first.
    SetDebugState(Busy);
    // Must come before the load, so that values read earlier are not taken as current.
    MarkStale();
    LoadActive();
    if (ZValueListTree *list = ActiveList()) {
        list->ResetColumns();
        list->ShowValues(0);
    }
    SetDebugState(state);
}

}  // namespace plover51
