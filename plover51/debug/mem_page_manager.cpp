/*
 * Keeps one tab for each open memory page and finds its window by space and page number. Commands
 * open or close pages here, and whatever is not recognised goes to the active page window. When
 * values must be read again, the order is MarkPagesStale, LoadActivePage, ShowActivePage: loading
 * does nothing for a window that is not stale, and showing writes what loading fetched. Hidden
 * tabs wait until they are selected.
 */
#include "plover51/debug/mem_page_manager.h"

#include "plover51/debug/debug_commands.h"
#include "plover51/debug/mem_page_view.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/private_messages.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace plover51 {

namespace {

QString tabLabel(int space, int page)
{
    // Two digits in upper case: page 10 reads 0A. The one-page spaces need no number.
    const QString number = QStringLiteral("%1").arg(page, 2, 16, QLatin1Char('0')).toUpper();
    switch (space) {
    case CodeSpace: return QStringLiteral("Code ") + number;
    case XDataSpace: return QStringLiteral("XData ") + number;
    case IDataSpace: return QStringLiteral("Internal");
    default: return QStringLiteral("Sfr");
    }
}

}  // namespace

ZMemPageManager::ZMemPageManager(MemPageCaches &caches, QWidget *parent)
    : QWidget(parent), caches_(caches), tabs_(new QTabWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    connect(tabs_, &QTabWidget::currentChanged, this, &ZMemPageManager::onTabChanged);
}

// Disconnecting first keeps vanishing tabs from starting a read through onTabChanged(). Left to
// QWidget, the tabs would be deleted after windows_, which each dying window still edits.
ZMemPageManager::~ZMemPageManager()
{
    // The page windows go while the table they leave is still here.
    disconnect(tabs_, nullptr, this, nullptr);
    delete tabs_;
}

ZMemPageView *ZMemPageManager::PageWindow(int space, int page) const
{
    const auto it = windows_.find({space, page});
    return it != windows_.end() ? it->second : nullptr;
}

ZMemPageView *ZMemPageManager::OpenPage(int space, int page)
{
    if (ZMemPageView *existing = PageWindow(space, page)) {
        tabs_->setCurrentWidget(existing);
        return existing;
    }
    auto *view = new ZMemPageView(caches_, space, page, tabs_);
    // Entered before addTab(), because the first tab becomes current at once and onTabChanged()
    // then goes through windows_.
    windows_[{space, page}] = view;
    // The signal comes from the QObject base, when the view's own part is already gone, so the
    // entry is erased by key and the pointer is not used.
    connect(view, &QObject::destroyed, this, [this, space, page] { windows_.erase({space, page}); });
    tabs_->setCurrentIndex(tabs_->addTab(view, tabLabel(space, page)));
    return view;
}

int ZMemPageManager::GetSelectedPageIndex() const { return tabs_->currentIndex(); }

int ZMemPageManager::pageCount() const { return tabs_->count(); }

ZMemPageView *ZMemPageManager::ActivePage() const { return qobject_cast<ZMemPageView *>(tabs_->currentWidget()); }

void ZMemPageManager::RefreshPages()
{
    for (const auto &[key, view] : windows_)
        platform::postMessage(view->handle(), WM_REFRESH_VALUES);
}

void ZMemPageManager::MarkPagesStale()
{
    for (const auto &[key, view] : windows_)
        view->MarkStale();
}

void ZMemPageManager::LoadActivePage()
{
    // Nothing is read for a hidden bar, which spares the target a page transfer.
    if (ZMemPageView *view = ActivePage(); view != nullptr && isVisible())
        view->Load();
}

void ZMemPageManager::ShowActivePage()
{
    if (ZMemPageView *view = ActivePage(); view != nullptr && isVisible())
        view->ShowValues(0);
}

void ZMemPageManager::NewPage(int space)
{
    const char *title = space == CodeSpace ? "Code Memory Page" : "Data Memory Page";
    std::string text;
    // Entering 1F opens page 31; 100 does not parse as a byte, so the box comes back.
    while (InputBox("Enter Page No (00..FF) ?", title, text)) {
        if (const std::optional<std::uint8_t> page = ParseHexByte(text)) {
            OpenPage(space, *page);
            return;
        }
    }
}

void ZMemPageManager::ClosePage()
{
    const int index = tabs_->currentIndex();
    if (index < 0)
        return;
    QWidget *view = tabs_->widget(index);
    // removeTab() does not delete the widget. Until the delete, the view is alive and still in
    // windows_, so onTabChanged() can reach it; the delete then drops the entry and the cache
    // reference.
    tabs_->removeTab(index);
    delete view;
}

bool ZMemPageManager::OnCommand(int id)
{
    switch (id) {
    case cmd::NewCodeMemoryPage: NewPage(CodeSpace); return true;
    case cmd::NewDataMemoryPage: NewPage(XDataSpace); return true;
    case cmd::NewInternalMemoryPage: OpenPage(IDataSpace, 0); return true;
    case cmd::NewSfrMemoryPage: OpenPage(SfrSpace, 0); return true;
    case cmd::CloseMemoryPage: ClosePage(); return true;
    default: {
        ZMemPageView *view = ActivePage();
        return view != nullptr && view->OnCommand(id);
    }
    }
}

void ZMemPageManager::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    if (ZMemPageView *view = ActivePage()) {
        view->AddContextMenuItems(menu, view->mapFromGlobal(event->globalPos()));
    }
    auto add = [this](QMenu &to, int id, const char *text) {
        // Each action carries its command number to OnCommand(), so menu choices take the same
        // path as the bar's other commands.
        connect(to.addAction(QString::fromLatin1(text)), &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    QMenu *pages = menu.addMenu(QStringLiteral("New Memory Page"));
    add(*pages, cmd::NewCodeMemoryPage, "Code Memory Page");
    add(*pages, cmd::NewDataMemoryPage, "Data Memory Page");
    add(*pages, cmd::NewInternalMemoryPage, "Internal Memory Page");
    add(*pages, cmd::NewSfrMemoryPage, "SFR Memory Page");
    add(menu, cmd::CloseMemoryPage, "Close Page");
    menu.exec(event->globalPos());
}

void ZMemPageManager::onTabChanged()
{
    if (GetIdeMode() != 1)
        return;
    MarkPagesStale();
    LoadActivePage();
    ShowActivePage();
}

}  // namespace plover51
