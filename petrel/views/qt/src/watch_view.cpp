/*
 * Shows the simulator's watch list as rows and edits it through the keyboard, the popup menu and
 * the watch dialog. The view keeps no copy of the list: each row is read from the simulator when
 * needed, so a row number is valid only until the list changes. Adding and modifying both go
 * through RunWatchDialog, where the row decides between a new item and a replacement. Painting,
 * selection and value editing come from CRowView.
 */
#include "petrel/views/qt/watch_view.h"

#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/views/qt/add_watch_dlg.h"
#include "petrel/sim/value_format.h"
#include "platform/prompter.h"

#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

namespace petrel {

namespace {

constexpr std::size_t kWatchRowLimit = 78;

}  // namespace

// OnUpdate is called here because RowCount now resolves to this class, so the first metrics and
// scroll ranges are based on the real list.
CWatchView::CWatchView(CPetrelApp &app, QWidget *parent) : CRowView(app, parent) { OnUpdate(); }

int CWatchView::RowCount() const { return App().Simulator().GetWatchCount(); }

std::string CWatchView::RowText(int row) const
{
    return App().Simulator().FormatWatchLine(row, App().Radix().DefaultRadix(), kWatchRowLimit);
}

int CWatchView::ValueStart(int row) const
{
    // The line is the expression and a space, six letters at least. A long
    // expression stands as it is, so that one long name does not push every
    // value out of sight.
    constexpr std::size_t kAlignedNames = 16;
    // The value starts after the expression and one space, but not before column 6: 3 letters give
    // 6, 8 give 9 and 15 give 16. From 16 letters on the answer is -1, and the row is drawn as one
    // piece.
    const std::size_t length = App().Simulator().GetWatchItem(row).expression.size();
    if (length >= kAlignedNames)
        return -1;
    return static_cast<int>(std::max<std::size_t>(6, length + 1));
}

std::string CWatchView::SetRowText(int row, const std::string &text)
{
    return App().Simulator().SetWatchValue(row, text, App().Radix().DefaultRadix());
}

int CWatchView::TypedRadix(int row) const
{
    // The petrel:: prefix is needed, since the member of the same name hides the free function.
    // The item's own radix and the default one are both passed in.
    return petrel::TypedRadix(App().Simulator().GetWatchItem(row).radix, App().Radix().DefaultRadix());
}

void CWatchView::SetRowRadix(int row, int code)
{
    CSimulator &sim = App().Simulator();
    // The item is a copy, so the new radix counts only once PutWatchItem has stored it back.
    WatchItem item = sim.GetWatchItem(row);
    item.radix = code;
    sim.PutWatchItem(row, item);
    App().ShowWatchWindow();
}

void CWatchView::keyPressEvent(QKeyEvent *event)
{
    // Delete is handled before the base class sees the key; the other keys keep their row view
    // meaning.
    if (event->key() == Qt::Key_Delete) {
        DeleteWatch();
        event->accept();
        return;
    }
    CRowView::keyPressEvent(event);
}

void CWatchView::AddWatch() { RunWatchDialog(App(), QStringLiteral("Add Watch"), WatchDialogValues{}, -1, this); }

// A selection at or past the new end selects nothing.
void CWatchView::DeleteWatch()
{
    if (!HasSelectedRow())
        return;
    App().Simulator().DeleteWatchItem(SelectedRow());
    // The metrics are renewed before the selection is checked, as the list is now one shorter.
    // Deleting the last of 3 rows leaves selection 2 with 2 rows, so it is set to the row past the
    // end.
    OnUpdate();
    if (SelectedRow() >= RowCount())
        SetSelection(RowCount(), SelectedColumn());
    App().RefreshAllViews();
}

void CWatchView::ModifyWatch()
{
    if (!HasSelectedRow())
        return;
    // The dialog starts from a copy of the item, with the byte order turned into text and the
    // null-terminated number into a flag. RunWatchDialog converts both back, and the selected row
    // makes it replace this item.
    const WatchItem item = App().Simulator().GetWatchItem(SelectedRow());
    WatchDialogValues values;
    values.resourceType = item.resourceType;
    values.address = QString::fromStdString(item.expression);
    values.bitIndex = item.bitIndex;
    values.format = item.format;
    values.byteOrder = QString::fromStdString(FormatByteOrder(item));
    values.nullTerminated = item.nullTerminated != 0;
    values.stringLength = item.stringLength;
    values.radix = item.radix;
    RunWatchDialog(App(), QStringLiteral("Modify Watch"), values, SelectedRow(), this);
}

void CWatchView::ShowPopup(const QPoint &globalPos)
{
    QMenu menu(App().MainFrame());
    menu.setObjectName(QStringLiteral("148"));
    // Delete, Modify and the radix actions need a row, while Add is offered even on an empty list.
    const bool row = HasSelectedRow();
    menu.addAction(QStringLiteral("Add"), this, &CWatchView::AddWatch)
        ->setObjectName(QString::number(command::WatchAdd));
    QAction *remove = menu.addAction(QStringLiteral("Delete"), this, &CWatchView::DeleteWatch);
    remove->setObjectName(QString::number(command::WatchDelete));
    remove->setEnabled(row);
    QAction *modify = menu.addAction(QStringLiteral("Modify"), this, &CWatchView::ModifyWatch);
    modify->setObjectName(QString::number(command::WatchModify));
    modify->setEnabled(row);
    menu.addSeparator();
    AddRadixActions(menu);
    menu.exec(globalPos);
}

void RunWatchDialog(CPetrelApp &app, const QString &caption, const WatchDialogValues &values, int row, QWidget *parent)
{
    CAddWatchDlg dialog(app, caption, values, parent);
    // Cancelling leaves the watch list as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const WatchDialogValues v = dialog.Values();
    // An empty result means that the item was taken; otherwise the text is the reason, shown to
    // the user as a warning.
    const std::string refused =
        app.Simulator().SetWatchItem(v.address.toStdString(), v.resourceType, v.format, v.bitIndex,
                                     v.byteOrder.toStdString(), v.nullTerminated ? 1 : 0, v.stringLength, v.radix, row);
    if (!refused.empty())
        platform::showMessageBox("Petrel", refused, platform::IconKind::Warning);
    app.ShowWatchWindow();
}

}  // namespace petrel
