/*
 * Shows one 256-byte page as sixteen rows of hexadecimal cells, backed by a private copy. Load()
 * fills the copy through the cache and ShowValues() writes it into the cells. Edits, in the cell
 * or through the input box, change only the copy; Download() sends it to the target as a whole
 * page. The showing_ flag is up while code fills cells, so that those changes are not taken for
 * the user's.
 */
#include "plover51/debug/mem_page_view.h"

#include "isa51/hex_record.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/wait_cursor.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace plover51 {

namespace {

constexpr int Rows = 16;
constexpr int AddressWidth = 50;
constexpr int ByteWidth = 30;

QString hex2(unsigned value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

std::optional<std::uint8_t> ParseHexByte(const std::string &text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return std::nullopt;
    unsigned value = 0;
    // With blanks around it, 1f gives 1 * 16 + 15 = 31. The limit is on the value, not the length,
    // so 001F is accepted and 100 is refused; testing after each digit also keeps a long entry
    // from overflowing.
    for (std::size_t i = begin; i <= end; ++i) {
        const int digit = isa51::hexDigitValue(text[i]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > 0xFF)
            return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

ZMemPageView::ZMemPageView(MemPageCaches &caches, int space, int page, QWidget *parent)
    : ZDebugTreeCtrl(QStringLiteral("MEMORY"), -1, -1, parent), caches_(caches), space_(space), page_(page)
{
    // The reference keeps the page present for this window's reads and writes; the destructor
    // gives it back with the same address.
    caches_.AddRef(space_, baseAddress());
    QStringList labels{QString()};
    for (int i = 0; i < 8; ++i)
        labels << QString::number(i, 16).toUpper();
    labels << QString();
    for (int i = 8; i < 16; ++i)
        labels << QString::number(i, 16).toUpper();
    setHeaderLabels(labels);
    setColumnWidth(AddressColumn, AddressWidth);
    // Sixteen byte columns of 30, a separator of 15 and the address column of 50 add up to 545.
    for (int c = 1; c < ColumnCount; ++c)
        setColumnWidth(c, c == SeparatorColumn ? ByteWidth / 2 : ByteWidth);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 1; c < ColumnCount; ++c)
        headerItem()->setTextAlignment(c, Qt::AlignCenter);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(fixed);
    connect(this, &QTreeWidget::itemChanged, this, &ZMemPageView::onCellEdited);
    setMinimumWidth(sizeHint().width());
    platform::postMessage(handle(), WM_REFRESH_VALUES);
}

ZMemPageView::~ZMemPageView() { caches_.Release(space_, baseAddress()); }

QSize ZMemPageView::sizeHint() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ColumnCount; ++c)
        width += columnWidth(c);
    const int shownRow = topLevelItemCount() > 0 ? sizeHintForRow(0) : 0;
    const int rowHeight = std::max(shownRow, fontMetrics().height() + 2);
    return {width, 2 * frameWidth() + header()->sizeHint().height() + Rows * rowHeight};
}

int ZMemPageView::byteOfCell(int row, int column)
{
    if (row < 0 || row >= Rows || column <= AddressColumn || column == SeparatorColumn || column >= ColumnCount)
        return -1;
    // Bytes 0 to 7 sit in columns 1 to 8 and bytes 8 to F in columns 10 to 17. Row 2, column 12
    // gives 32 + 12 - 9 - 1 + 8 = 42, or 2AH.
    return row * 16 + (column < SeparatorColumn ? column - 1 : column - SeparatorColumn - 1 + 8);
}

void ZMemPageView::Rebuild()
{
    showing_ = true;
    clear();
    for (int row = 0; row < Rows; ++row) {
        auto *item = new QTreeWidgetItem(this);
        item->setText(AddressColumn,
                      QStringLiteral("%1").arg(baseAddress() + row * 16, 4, 16, QLatin1Char('0')).toUpper());
        // The flag covers the whole row; edit() keeps the address and separator columns out.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        for (int c = 1; c < ColumnCount; ++c) {
            item->setTextAlignment(c, Qt::AlignCenter);
            if (c != SeparatorColumn)
                item->setText(c, QStringLiteral("."));
        }
    }
    showing_ = false;
    ShowValues(0);
}

void ZMemPageView::MarkStale()
{
    // Both must fall: without the second, Load() would copy the same cached bytes again.
    copyLoaded_ = false;
    caches_.Invalidate(space_);
}

void ZMemPageView::Load()
{
    if (copyLoaded_)
        return;
    WaitCursor wait;
    for (int i = 0; i < MemPageSize; ++i) {
        std::uint8_t byte = 0;
        // The first read fetches the page if needed; the rest are then served from the cache.
        if (!caches_.ReadByte(space_, static_cast<std::uint16_t>(baseAddress() + i), byte))
            break;
        copy_[static_cast<std::size_t>(i)] = byte;
    }
    copyLoaded_ = true;
}

void ZMemPageView::ShowValues(int fromRow)
{
    // A copy never read shows its dots, not bytes the target does not hold.
    if (!copyLoaded_)
        return;
    showing_ = true;
    // Painting is held back so that up to 256 cell changes are drawn together.
    setUpdatesEnabled(false);
    for (int row = std::max(fromRow, 0); row < topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = topLevelItem(row);
        for (int c = 1; c < ColumnCount; ++c)
            if (const int byte = byteOfCell(row, c); byte >= 0)
                item->setText(c, hex2(copy_[static_cast<std::size_t>(byte)]));
    }
    setUpdatesEnabled(true);
    showing_ = false;
}

void ZMemPageView::Download()
{
    caches_.cache(space_).WritePage(page_, copy_);
    Upload();
}

void ZMemPageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || byteOfCell(index.row(), index.column()) < 0)
        return;
    // The message carries no cell, so it is kept here for EditSelected().
    editRow_ = index.row();
    editColumn_ = index.column();
    platform::postMessage(handle(), WM_EDIT_VALUE);
}

void ZMemPageView::EditSelected()
{
    // The cell is checked again, since the rows may have changed after the double click.
    const int byte = byteOfCell(editRow_, editColumn_);
    if (byte < 0 || editRow_ >= topLevelItemCount())
        return;
    std::string value = topLevelItem(editRow_)->text(editColumn_).toStdString();
    if (!InputBox("Input New Value ?", "Change Value", value))
        return;
    if (const std::optional<std::uint8_t> parsed = ParseHexByte(value)) {
        copy_[static_cast<std::size_t>(byte)] = *parsed;
        platform::postMessage(handle(), WM_SHOW_VALUES);
    }
}

bool ZMemPageView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (byteOfCell(index.row(), index.column()) < 0)
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

void ZMemPageView::onCellEdited(QTreeWidgetItem *item, int column)
{
    if (showing_)
        return;
    const int byte = byteOfCell(indexOfTopLevelItem(item), column);
    if (byte < 0)
        return;
    const std::optional<std::uint8_t> parsed = ParseHexByte(item->text(column).toStdString());
    if (parsed)
        copy_[static_cast<std::size_t>(byte)] = *parsed;
    // setText() signals itemChanged again, and the flag stops that from being handled as another
    // edit. Typing 5 is shown as 05; text that is not a byte is replaced by the old value, or by a
    // dot if nothing was read.
    showing_ = true;
    item->setText(column, copyLoaded_ || parsed ? hex2(copy_[static_cast<std::size_t>(byte)]) : QStringLiteral("."));
    showing_ = false;
}

}  // namespace plover51
