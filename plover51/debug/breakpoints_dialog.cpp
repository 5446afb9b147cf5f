/*
 * Shows the breakpoint list in a table and passes edits and deletions on to Breakpoints. Each row
 * carries the pointer of its breakpoint as item data, so sorting can reorder rows without losing
 * the link. A row therefore must not outlive its breakpoint: deletions go to Breakpoints first and
 * the rows follow at once. Column widths are read from the profile on opening and written back
 * when the dialog ends.
 */
#include "plover51/debug/breakpoints_dialog.h"

#include "plover51/debug/breakpoints.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/profile.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace plover51 {

namespace {

const QString SettingsSection = QStringLiteral("Settings");
// In the order of the Column enum: 125 for File, 120 for Line, 200 each for Code and Path.
constexpr int DefaultWidths[] = {125, 120, 200, 200};

QString widthKey(int column) { return QStringLiteral("Breakpoints ColumnWidth%1").arg(column); }

QPushButton *button(const QString &text, const QString &id, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(id);
    // Without this a focused button would become the default one, and Enter on it would no longer
    // mean Close.
    b->setAutoDefault(false);
    return b;
}

std::string trimmed(const std::string &text)
{
    // Text of blanks only has no first character to keep and gives an empty result. Otherwise a
    // last one exists too: a tab followed by "x = 1;" and a line end has its first at 1 and its
    // last at 6, so 6 characters are taken.
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

CBreakpointsDlg::CBreakpointsDlg(Breakpoints &breakpoints,
                                 std::function<std::string(const std::string &, int)> lineText,
                                 std::function<bool(const std::string &, int)> openAtLine, QWidget *parent)
    : QDialog(parent),
      breakpoints_(breakpoints),
      lineText_(std::move(lineText)),
      openAtLine_(std::move(openAtLine)),
      list_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("208"));
    setWindowTitle(QStringLiteral("Breakpoints"));
    list_->setObjectName(QStringLiteral("1063"));
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Code"), QStringLiteral("Path")});
    // The header reports sectionClicked for clickable sections only, and sortBy hangs on that
    // signal.
    list_->header()->setSectionsClickable(true);
    // A stretched Path column would follow the dialog's width, and done would store that width
    // instead of the one the user set.
    list_->header()->setStretchLastSection(false);
    for (int c = 0; c < 4; ++c)
        list_->setColumnWidth(c, GetProfileInt(SettingsSection, widthKey(c), DefaultWidths[c]));

    auto *close = button(QStringLiteral("&Close"), QStringLiteral("1"), this);
    auto *edit = button(QStringLiteral("&Edit Code"), QStringLiteral("1059"), this);
    auto *remove = button(QStringLiteral("&Delete"), QStringLiteral("1058"), this);
    auto *removeAll = button(QStringLiteral("Delete &All"), QStringLiteral("1060"), this);
    close->setDefault(true);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {close, edit, remove, removeAll})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(780, 300);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(edit, &QPushButton::clicked, this, &CBreakpointsDlg::OnEditCode);
    connect(remove, &QPushButton::clicked, this, &CBreakpointsDlg::OnDelete);
    connect(removeAll, &QPushButton::clicked, this, &CBreakpointsDlg::OnDeleteAll);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditCode(); });
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CBreakpointsDlg::sortBy);
    // Comes last, as it needs the columns and the callbacks in place.
    fill();
}

void CBreakpointsDlg::fill()
{
    for (const auto &breakpoint : breakpoints_.ActiveBreakpointList()) {
        // Constructing the item with the tree as parent also appends it as a row.
        auto *item = new QTreeWidgetItem(list_);
        item->setText(FileColumn, QString::fromStdString(GetPathTitle(breakpoint->file())));
        item->setText(LineColumn, QString::number(breakpoint->line()));
        // Without a callback the Code cell stays empty; otherwise the indent and line end are cut
        // off.
        item->setText(
            CodeColumn,
            QString::fromStdString(trimmed(lineText_ ? lineText_(breakpoint->file(), breakpoint->line()) : "")));
        item->setText(PathColumn, QString::fromStdString(GetPathDirectory(breakpoint->file())));
        item->setToolTip(PathColumn, QString::fromStdString(breakpoint->file()));
        // The pointer stays good while other breakpoints come and go, since the list holds each
        // one through its own smart pointer.
        item->setData(FileColumn, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(breakpoint.get())));
    }
    sortBy(FileColumn);
    // Chosen after the sort, so the selection starts on the row shown at the top.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

CBreakpoint *CBreakpointsDlg::breakpointOf(int row) const
{
    // A row of -1, as indexOfTopLevelItem gives when no item is current, yields no item and so
    // null.
    const QTreeWidgetItem *item = list_->topLevelItem(row);
    return item != nullptr ? reinterpret_cast<CBreakpoint *>(item->data(FileColumn, Qt::UserRole).value<quintptr>())
                           : nullptr;
}

void CBreakpointsDlg::sortBy(int column)
{
    // The Code column has no order of its own; a click on it leaves the rows as they are.
    if (column == CodeColumn)
        return;
    QList<QTreeWidgetItem *> items;
    // Rows are taken out of the tree, not copied, so their data and tooltips go along; the tree
    // owns them again after addTopLevelItems.
    while (list_->topLevelItemCount() > 0)
        items.append(list_->takeTopLevelItem(0));
    // A stable sort keeps the former order among equals. Rows a.c 12, b.c 3, a.c 5 sorted by Line
    // and then by File end as a.c 5, a.c 12, b.c 3.
    std::stable_sort(items.begin(), items.end(), [column](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        // Compared as numbers, because as text 10 would come before 9.
        if (column == LineColumn)
            return a->text(column).toInt() < b->text(column).toInt();
        return a->text(column).compare(b->text(column), Qt::CaseInsensitive) < 0;
    });
    list_->addTopLevelItems(items);
}

void CBreakpointsDlg::OnEditCode()
{
    const CBreakpoint *breakpoint = breakpointOf(list_->indexOfTopLevelItem(list_->currentItem()));
    if (breakpoint == nullptr)
        return;
    // Copied before the callback runs, so nothing here depends on the breakpoint once the editor
    // has been opened.
    const std::string file = breakpoint->file();
    const int line = breakpoint->line();
    if (openAtLine_)
        openAtLine_(file, line);
    accept();
}

void CBreakpointsDlg::OnDelete()
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    const CBreakpoint *breakpoint = breakpointOf(row);
    if (breakpoint == nullptr)
        return;
    // The pointer is dead after this call, so the row that still holds it goes next.
    breakpoints_.RemoveBreakpoint(breakpoint);
    delete list_->takeTopLevelItem(row);
    const int count = list_->topLevelItemCount();
    // The next row moves up into the freed place and is selected. After deleting the last of
    // three, row 2, the count is 2 and the minimum picks row 1.
    list_->setCurrentItem(count == 0 ? nullptr : list_->topLevelItem(std::min(row, count - 1)));
}

void CBreakpointsDlg::OnDeleteAll()
{
    breakpoints_.RemoveAllBreakpoints();
    list_->clear();
}

// Accepting and rejecting both end here, so the widths are kept however the dialog is closed.
void CBreakpointsDlg::done(int result)
{
    for (int c = 0; c < 4; ++c)
        WriteProfileInt(SettingsSection, widthKey(c), list_->columnWidth(c));
    QDialog::done(result);
}

}  // namespace plover51
