#pragma once
// The memory bar: one tab per open page window, the commands that open and
// close them, and what the debugger asks of them when the target stops.

#include "plover51/debug/mem_page_cache.h"

#include <QWidget>

#include <map>
#include <utility>

class QTabWidget;

namespace plover51 {

class ZMemPageView;

class ZMemPageManager : public QWidget {
    Q_OBJECT
public:
    explicit ZMemPageManager(MemPageCaches &caches, QWidget *parent = nullptr);
    ~ZMemPageManager() override;

    // Activates the page's window, or makes it as the last tab.
    ZMemPageView *OpenPage(int space, int page);
    // The selected tab, or -1.
    int GetSelectedPageIndex() const;
    ZMemPageView *ActivePage() const;
    ZMemPageView *PageWindow(int space, int page) const;
    int pageCount() const;
    QTabWidget *tabs() const { return tabs_; }

    // Every page window rebuilds itself (in DEBUG mode).
    void RefreshPages();
    // For the debugger: every window stale; the active one read and shown,
    // while the bar is visible.
    void MarkPagesStale();
    void LoadActivePage();
    void ShowActivePage();

    // The bar's commands (new pages, close), and every other passed to the
    // active page window; false when nobody took it.
    bool OnCommand(int id);
    // New Code or Data page: the page number asked for until it reads as
    // hexadecimal below 100H or the box is cancelled.
    void NewPage(int space);
    void ClosePage();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void onTabChanged();

    MemPageCaches &caches_;
    QTabWidget *tabs_;
    std::map<std::pair<int, int>, ZMemPageView *> windows_;
};

}  // namespace plover51
