#pragma once
// The window that shows the manual (platform/help_catalog.h): the page in
// a text browser beside three tabs, the contents, the index and a search,
// with Back, Forward, Contents and Open in Browser above. Offline: pages
// come from the manual's folder only.
//
// Its parts are found by name in tests: "helpBrowser", "helpTabs",
// "helpContents", "helpIndexWord", "helpIndex", "helpSearchText",
// "helpSearchResults", and the actions "helpBack", "helpForward",
// "helpHome", "helpOpenInBrowser".

#include "platform/help_catalog.h"
#include "platform/qt/export.h"

#include <QMainWindow>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

class PLATFORM_QT_API HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Tab { ContentsTab, IndexTab, SearchTab };

    // title: "Plover51 Help"; the page's title follows it.
    HelpWindow(const QString &title, HelpCatalog catalog, const QString &folder, QWidget *parent = nullptr);

    const HelpCatalog &catalog() const { return catalog_; }
    QString folder() const { return folder_; }

    // Shows a page or a place in it ("isa-mov.html#kw-mov"); a target the
    // catalog lacks shows the contents page. False for such a target.
    bool showTarget(const QString &target);
    // The target of the page shown now, with its place.
    QString currentTarget() const;
    // The index, scrolled to the first entry that starts with word.
    void showIndex(const QString &word);
    void showTab(Tab tab);
    void search(const QString &query);

    QTextBrowser *browser() const { return browser_; }

private:
    void fillContents();
    void fillIndex();
    void indexWordEdited(const QString &word);
    void openItem(QTreeWidgetItem *item);
    void pageShown(const QUrl &url);
    QString targetOf(const QUrl &url) const;
    void openInBrowser();

    HelpCatalog catalog_;
    QString folder_;
    QString title_;
    QTextBrowser *browser_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QTreeWidget *contents_ = nullptr;
    QLineEdit *indexWord_ = nullptr;
    QTreeWidget *index_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QListWidget *searchResults_ = nullptr;
};

}  // namespace platform
