/*
 * Runs a tabbed dialog whose pages can refuse to be left or applied. Tab clicks and
 * setCurrentPage() both end in onTabChanged(), which asks the current page and then either moves
 * current_ or puts the tab back. OK and Apply share applyPages(). current_ is the page agreed on,
 * not merely the tab last clicked.
 */
#include "platform/qt/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

PropertyPage::PropertyPage(const QString &caption) { setWindowTitle(caption); }

void PropertyPage::setModified(bool modified)
{
    modified_ = modified;
    if (sheet_ != nullptr)
        sheet_->updateApply();
}

PropertySheet::PropertySheet(const QString &caption, QWidget *parent) : QDialog(parent), tabs_(new QTabWidget(this))
{
    setWindowTitle(caption);
    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    apply_ = buttons->addButton(QDialogButtonBox::Apply);
    ok_->setObjectName(QStringLiteral("IDOK"));
    cancel_->setObjectName(QStringLiteral("IDCANCEL"));
    apply_->setObjectName(QStringLiteral("ID_APPLY_NOW"));
    apply_->setEnabled(false);
    ok_->setDefault(true);
    // A click on the buttons leaves the focus where it is, so a field is
    // checked once, by the button's own path, not again for losing the focus.
    for (QPushButton *button : {ok_, cancel_, apply_})
        button->setFocusPolicy(Qt::TabFocus);
    connect(ok_, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { pressApply(); });
    connect(tabs_, &QTabWidget::currentChanged, this, &PropertySheet::onTabChanged);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void PropertySheet::addPage(PropertyPage *page)
{
    page->sheet_ = this;
    pages_.push_back(page);
    // The first tab added becomes current by itself; with signals blocked, filling the sheet
    // neither asks nor initialises a page.
    QSignalBlocker block(tabs_);
    tabs_->addTab(page, page->windowTitle());
    tabs_->setCurrentIndex(current_);
}

PropertyPage *PropertySheet::currentPage() const
{
    return pages_.empty() ? nullptr : pages_[static_cast<std::size_t>(current_)];
}

bool PropertySheet::setCurrentPage(int index)
{
    // The change signal runs onTabChanged() before this call returns, so current_ already holds
    // the page's decision.
    tabs_->setCurrentIndex(index);
    return current_ == index;
}

void PropertySheet::showEvent(QShowEvent *event)
{
    activate(current_);
    QDialog::showEvent(event);
}

void PropertySheet::activate(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size())
        return;
    PropertyPage *page = pages_[static_cast<std::size_t>(index)];
    if (!page->created_) {
        // Set before the call, so that showing the sheet again, or from within onInitDialog(),
        // does not initialise the page twice.
        page->created_ = true;
        page->onInitDialog();
    }
}

void PropertySheet::onTabChanged(int index)
{
    // Putting the tab back emits the signal again. With page 0 refusing a click on tab 2, the
    // nested call for 0 ends here.
    if (switching_ || index == current_)
        return;
    switching_ = true;
    if (currentPage()->onKillActive()) {
        current_ = index;
        activate(index);
    } else {
        tabs_->setCurrentIndex(current_);
    }
    switching_ = false;
}

bool PropertySheet::applyPages()
{
    if (currentPage() == nullptr || !currentPage()->onKillActive())
        return false;
    // There is no rollback: if the second of three pages refuses, the first has been applied, the
    // third is not asked, and the next attempt applies the first again. The modified marks are
    // cleared only after all have agreed.
    for (PropertyPage *page : pages_)
        if (page->created_ && !page->onApply())
            return false;
    for (PropertyPage *page : pages_)
        page->modified_ = false;
    updateApply();
    return true;
}

bool PropertySheet::pressOk()
{
    if (!applyPages())
        return false;
    accept();
    return true;
}

bool PropertySheet::pressApply() { return applyPages(); }

void PropertySheet::updateApply()
{
    bool modified = false;
    for (PropertyPage *page : pages_)
        modified = modified || page->modified_;
    apply_->setEnabled(modified);
}

}  // namespace platform
