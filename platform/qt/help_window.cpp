/*
 * Builds a window for browsing a manual and keeps its contents tree in step with the page. Items
 * carry a target string as item data; clicks, Enter and search hits lead to showTarget, which
 * turns the target into a file URL for the browser. The browser's sourceChanged signal then runs
 * pageShown, which sets the window title and selects the fitting contents item. Because that step
 * hangs on the browser and not on showTarget, links inside a page, Back and Forward are followed
 * as well.
 */
#include "platform/qt/help_window.h"

#include <algorithm>

#include <QAction>
#include <QStyle>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace platform {

namespace {

// Data slot for an item's target: a page file with an optional "#place". An item without one has
// nowhere to go, and readers of the slot test for an empty string.
constexpr int kTargetRole = Qt::UserRole;

QString text(const std::string &s) { return QString::fromStdString(s); }

// Stacks top over rest; the stretch of 1 gives rest the spare height. The layout makes both
// widgets children of the new page, which the caller has to give a parent.
QWidget *column(QWidget *top, QWidget *rest)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(top);
    layout->addWidget(rest, 1);
    return page;
}

}  // namespace

HelpWindow::HelpWindow(const QString &title, HelpCatalog catalog, const QString &folder, QWidget *parent)
    : QMainWindow(parent), catalog_(std::move(catalog)), folder_(folder), title_(title)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(title_);
    // The manual is read beside the program; it never keeps the program alive.
    setAttribute(Qt::WA_QuitOnClose, false);

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenExternalLinks(false);
    // Files that a page names by relative path, such as pictures, are looked up here.
    browser_->setSearchPaths({folder_});

    contents_ = new QTreeWidget;
    contents_->setObjectName(QStringLiteral("helpContents"));
    contents_->setHeaderHidden(true);

    indexWord_ = new QLineEdit;
    indexWord_->setObjectName(QStringLiteral("helpIndexWord"));
    indexWord_->setPlaceholderText(tr("Type the word to find"));
    index_ = new QTreeWidget;
    index_->setObjectName(QStringLiteral("helpIndex"));
    index_->setHeaderHidden(true);

    searchText_ = new QLineEdit;
    searchText_->setObjectName(QStringLiteral("helpSearchText"));
    searchText_->setPlaceholderText(tr("Words to search for"));
    auto *searchButton = new QPushButton(tr("&Search"));
    auto *searchRow = new QWidget;
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(searchText_, 1);
    searchLayout->addWidget(searchButton);
    searchResults_ = new QListWidget;
    searchResults_->setObjectName(QStringLiteral("helpSearchResults"));

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("helpTabs"));
    tabs_->addTab(contents_, tr("Contents"));
    tabs_->addTab(column(indexWord_, index_), tr("Index"));
    tabs_->addTab(column(searchRow, searchResults_), tr("Search"));

    auto *splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // The browser, at index 1, takes the extra width when the window grows. The sizes add up to
    // 290 + 690 = 980, the width set at the end of the constructor.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({290, 690});
    setCentralWidget(splitter);

    QToolBar *bar = addToolBar(tr("Help"));
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setMovable(false);
    // The name becomes the object name by which an action is found. UnknownKey stands for an empty
    // shortcut, so actions given it have no key.
    auto action = [this, bar](const char *name, const QString &label, QStyle::StandardPixmap icon,
                              QKeySequence::StandardKey key) {
        QAction *a = bar->addAction(style()->standardIcon(icon), label);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    QAction *back = action("helpBack", tr("Back"), QStyle::SP_ArrowBack, QKeySequence::Back);
    QAction *forward = action("helpForward", tr("Forward"), QStyle::SP_ArrowForward, QKeySequence::Forward);
    QAction *home = action("helpHome", tr("Contents"), QStyle::SP_DirHomeIcon, QKeySequence::UnknownKey);
    bar->addSeparator();
    QAction *external =
        action("helpOpenInBrowser", tr("Open in Browser"), QStyle::SP_DesktopIcon, QKeySequence::UnknownKey);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // There is no history yet; the browser's availability signals connected below switch these two
    // from now on.
    back->setEnabled(false);
    forward->setEnabled(false);

    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(home, &QAction::triggered, this, [this] { showTarget(text(std::string(HelpContentsPage))); });
    connect(external, &QAction::triggered, this, &HelpWindow::openInBrowser);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::pageShown);
    // Both signals are needed: Enter arrives as activated, while a single click activates an item
    // only under some styles.
    connect(contents_, &QTreeWidget::itemActivated, this, &HelpWindow::openItem);
    connect(contents_, &QTreeWidget::itemClicked, this, &HelpWindow::openItem);
    connect(index_, &QTreeWidget::itemActivated, this, &HelpWindow::openItem);
    connect(index_, &QTreeWidget::itemClicked, this, &HelpWindow::openItem);
    connect(indexWord_, &QLineEdit::textEdited, this, &HelpWindow::indexWordEdited);
    connect(indexWord_, &QLineEdit::returnPressed, this, [this] {
        if (QTreeWidgetItem *item = index_->currentItem())
            openItem(item);
    });
    connect(searchText_, &QLineEdit::returnPressed, this, [this] { search(searchText_->text()); });
    connect(searchButton, &QPushButton::clicked, this, [this] { search(searchText_->text()); });
    connect(searchResults_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // The "Nothing found" line has no target, so choosing it does nothing.
        if (const QString target = item->data(kTargetRole).toString(); !target.isEmpty())
            showTarget(target);
    });
    // Signal to signal: a click counts as an activation and runs the handler above.
    connect(searchResults_, &QListWidget::itemClicked, searchResults_, &QListWidget::itemActivated);

    fillContents();
    fillIndex();
    resize(980, 680);
}

void HelpWindow::fillContents()
{
    std::vector<QTreeWidgetItem *> open;  // the last item of each level
    for (const HelpTopic &topic : catalog_.contents) {
        // The level becomes a depth from 0, held to at most one below the last item. With two
        // items open the levels run from 1 to 3, so a level of 5 gives depth 2, a child of the
        // last item, and a level of 0 gives depth 0. The first topic lands at the top whatever its
        // level.
        const int depth = std::clamp(topic.level, 1, static_cast<int>(open.size()) + 1) - 1;
        // Cutting the list to the depth drops the previous sibling and what lay under it, which
        // leaves the parent at the back.
        open.resize(static_cast<std::size_t>(depth));
        auto *item = depth == 0 ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(open.back());
        item->setText(0, text(topic.title));
        item->setData(0, kTargetRole, text(topic.target));
        open.push_back(item);
    }
}

// Makes one top-level item for each run of neighbouring entries with the same term. This counts on
// the catalog keeping equal terms side by side; a term that came back later would get a second
// item.
void HelpWindow::fillIndex()
{
    const auto &entries = catalog_.index;
    for (std::size_t i = 0; i < entries.size();) {
        const QString term = text(entries[i].term);
        // The numbered bits of a register (P1.3) are found under the
        // register; they stay keywords for F1.
        if (entries[i].keyword && term.contains(QLatin1Char('.'))) {
            ++i;
            continue;
        }
        // end stops one past the run. If entries 4, 5 and 6 read "MOV", "mov" and "Mov", i is 4
        // and end is 7: three places go under one item named "MOV". The outer loop then goes on at
        // 7.
        std::size_t end = i + 1;
        while (end < entries.size() && text(entries[end].term).compare(term, Qt::CaseInsensitive) == 0)
            ++end;
        auto *item = new QTreeWidgetItem(index_, {term});
        // A lone entry opens its page directly. Several become children under their page titles,
        // and the parent stays without a target, which makes openItem unfold it instead.
        if (end - i == 1) {
            item->setData(0, kTargetRole, text(entries[i].target));
        } else {
            for (std::size_t k = i; k < end; ++k) {
                auto *place = new QTreeWidgetItem(item, {text(entries[k].title)});
                place->setData(0, kTargetRole, text(entries[k].target));
            }
        }
        i = end;
    }
}

bool HelpWindow::showTarget(const QString &target)
{
    const bool known = catalog_.hasTarget(target.toStdString());
    const QString shown = known ? target : text(std::string(HelpContentsPage));
    const qsizetype hash = shown.indexOf(QLatin1Char('#'));
    // File and place are split because fromLocalFile would take a "#" as part of the file name.
    // "isa-mov.html#kw-mov" gives the file isa-mov.html and the fragment kw-mov.
    QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath(hash < 0 ? shown : shown.left(hash)));
    if (hash >= 0)
        url.setFragment(shown.mid(hash + 1));
    // Asking for the URL already shown loads it afresh, which also takes the view back to its
    // place after scrolling.
    if (browser_->source() == url)
        browser_->reload();
    else
        browser_->setSource(url);
    return known;
}

QString HelpWindow::currentTarget() const { return targetOf(browser_->source()); }

// The reverse of showTarget: the path relative to the folder, with the fragment put back after
// "#". The result has the form of the catalog's targets, so pageShown can compare the two as
// strings.
QString HelpWindow::targetOf(const QUrl &url) const
{
    QString target = QDir(folder_).relativeFilePath(url.toLocalFile());
    if (url.hasFragment())
        target += QLatin1Char('#') + url.fragment();
    return target;
}

void HelpWindow::showTab(Tab tab) { tabs_->setCurrentIndex(tab); }

void HelpWindow::showIndex(const QString &word)
{
    showTab(IndexTab);
    indexWord_->setText(word);
    // setText does not emit textEdited, so the lookup has to be called here.
    indexWordEdited(word);
    indexWord_->setFocus();
}

void HelpWindow::indexWordEdited(const QString &word)
{
    for (int i = 0; i < index_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = index_->topLevelItem(i);
        // A linear walk, so the first match in catalog order wins. An empty word matches the first
        // item. When nothing matches, the old selection stays, and Enter would open that one.
        if (item->text(0).startsWith(word.trimmed(), Qt::CaseInsensitive)) {
            index_->setCurrentItem(item);
            index_->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::search(const QString &query)
{
    showTab(SearchTab);
    // Changes nothing when the query came from this box, but keeps the box right when search is
    // called from outside.
    searchText_->setText(query);
    searchResults_->clear();
    for (const HelpSection *hit : catalog_.search(query.toStdString())) {
        auto *item = new QListWidgetItem(text(hit->title), searchResults_);
        item->setData(kTargetRole, text(hit->target));
    }
    // A blank query leaves the list empty without the notice.
    if (searchResults_->count() == 0 && !query.trimmed().isEmpty())
        new QListWidgetItem(tr("Nothing found"), searchResults_);
}

void HelpWindow::openItem(QTreeWidgetItem *item)
{
    const QString target = item->data(0, kTargetRole).toString();
    if (!target.isEmpty())
        showTarget(target);
    else
        item->setExpanded(true);
}

void HelpWindow::pageShown(const QUrl &url)
{
    const QString page = browser_->documentTitle();
    setWindowTitle(page.isEmpty() ? title_ : title_ + QStringLiteral(" - ") + page);
    // The contents follow the page: its place in them, or else the page.
    const QString target = targetOf(url);
    const QString file = target.section(QLatin1Char('#'), 0, 0);
    QTreeWidgetItem *match = nullptr;
    // An exact target ends the walk; until then the first item for the bare page is kept as second
    // best. For "isa-mov.html#kw-mov" an item "isa-mov.html" is remembered, and a later item with
    // the full target replaces it.
    for (QTreeWidgetItemIterator it(contents_); *it && (match == nullptr || match->data(0, kTargetRole) != target);
         ++it) {
        const QString itemTarget = (*it)->data(0, kTargetRole).toString();
        if (itemTarget == target || (match == nullptr && itemTarget == file))
            match = *it;
    }
    if (match != nullptr) {
        // This emits neither itemClicked nor itemActivated, so selecting the item does not call
        // showTarget again. Without a match the earlier selection stays.
        contents_->setCurrentItem(match);
        contents_->scrollToItem(match);
    }
}

void HelpWindow::openInBrowser() { QDesktopServices::openUrl(browser_->source()); }

}  // namespace platform
