#pragma once
// A modal property sheet: a tab per page, OK, Cancel and Apply; the base of
// every option dialog with pages.
//
// A page comes to life the first time it is shown (its controls take their
// values then); a page never shown keeps the values its sheet gave it.
// Leaving a page, and OK or Apply while it is the current page, asks the
// page first; a page that refuses stays. OK and Apply then apply every page
// that has come to life, in order; a page that refuses keeps the sheet open.
// Apply is enabled while a page is marked modified.

#include "platform/qt/export.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTabWidget;

namespace platform {

class PropertySheet;

class PLATFORM_QT_API PropertyPage : public QWidget {
public:
    explicit PropertyPage(const QString &caption);

    bool isCreated() const { return created_; }
    bool isModified() const { return modified_; }
    void setModified(bool modified);

protected:
    // First showing: the controls from the values.
    virtual void onInitDialog() {}
    // Leaving the page, and OK or Apply while it is current.
    virtual bool onKillActive() { return true; }
    // OK or Apply, on every page that has come to life.
    virtual bool onApply() { return true; }

private:
    friend class PropertySheet;
    PropertySheet *sheet_ = nullptr;
    bool created_ = false;
    bool modified_ = false;
};

class PLATFORM_QT_API PropertySheet : public QDialog {
public:
    PropertySheet(const QString &caption, QWidget *parent);

    // Pages in the order of their tabs; the sheet owns them.
    void addPage(PropertyPage *page);
    PropertyPage *currentPage() const;
    int currentIndex() const { return current_; }
    // Leaves the current page, if it agrees, for another; false when it
    // stays.
    bool setCurrentPage(int index);

    // The buttons: OK closes with Accepted when every page agrees.
    bool pressOk();
    bool pressApply();

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class PropertyPage;
    void onTabChanged(int index);
    void activate(int index);
    bool applyPages();
    void updateApply();

    QTabWidget *tabs_;
    QPushButton *ok_;
    QPushButton *cancel_;
    QPushButton *apply_;
    std::vector<PropertyPage *> pages_;
    int current_ = 0;
    bool switching_ = false;
};

}  // namespace platform
