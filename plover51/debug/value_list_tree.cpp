/*
 * Keeps a tree of rows in step with a list of MEMVAL entries that a derived class supplies through
 * Entries; row number and list position are the link between them. Rebuild makes the rows, Load
 * and ShowValues read the entries, and ShowValues puts their text into the cells. Edits run the
 * other way: storeValue parses and checks the text and changes the entry, then writeAndShow writes
 * it back and reads the list again. While the code fills cells itself, showing_ is set so that
 * itemChanged handlers ignore the change.
 */
#include "plover51/debug/value_list_tree.h"

#include "plover51/debug/debug_commands.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/debug_state.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/wait_cursor.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace plover51 {

namespace {

constexpr int NameWidth = 100;
constexpr int ColumnWidth = 80;

QString toQt(const std::string &text) { return QString::fromStdString(text); }

// The changed-state image: a small red arrow before the name.
const QIcon &stateIcon(bool changed)
{
    // Built on the first call, as a QPixmap needs the running GUI application. The blank image has
    // the mark's size, so names stay aligned whether or not a row is marked.
    static const QIcon icons[2] = {
        [] {
            QPixmap blank(12, 12);
            blank.fill(Qt::transparent);
            return QIcon(blank);
        }(),
        [] {
            QPixmap mark(12, 12);
            mark.fill(Qt::transparent);
            QPainter painter(&mark);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(200, 30, 30));
            painter.drawPolygon(QPolygonF{QPointF(3, 2), QPointF(10, 6), QPointF(3, 10)});
            return QIcon(mark);
        }(),
    };
    return icons[changed ? 1 : 0];
}

}  // namespace

ZValueListTree::ZValueListTree(int normalBitmap, int stateBitmap, QWidget *parent)
    : ZDebugTreeCtrl(QStringLiteral("SFR"), normalBitmap, stateBitmap, parent)
{
    // Double-click is not among the triggers, because mouseDoubleClickEvent handles it.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setIconSize(QSize(12, 12));
    // Only the columns are set up here; Rebuild calls Entries, which is pure virtual until the
    // derived constructor runs.
    SetupColumns();
}

MEMVAL *ZValueListTree::EntryAt(int row) const
{
    const std::vector<MEMVAL *> entries = Entries();
    return row >= 0 && row < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(row)] : nullptr;
}

int ZValueListTree::addressColumn() const { return option(cmd::ShowAddressesOption) ? 1 : -1; }

int ZValueListTree::valueColumn() const { return option(cmd::ShowAddressesOption) ? 2 : 1; }

// With addresses shown the columns are Name 0, Address 1, Value 2, Previous Value 3; without them
// Value is 1 and Previous Value 2. SetupColumns has to add its labels in this order.
int ZValueListTree::previousColumn() const { return option(cmd::ShowPreviousValueOption) ? valueColumn() + 1 : -1; }

QSize ZValueListTree::sizeHint() const
{
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columnCount(); ++c)
        width += columnWidth(c);
    return {width, ZDebugTreeCtrl::sizeHint().height()};
}

void ZValueListTree::SetupColumns()
{
    QStringList labels{QStringLiteral("Name")};
    if (addressColumn() >= 0)
        labels << QStringLiteral("Address");
    labels << QStringLiteral("Value");
    if (previousColumn() >= 0)
        labels << QStringLiteral("Previous Value");
    setColumnCount(static_cast<int>(labels.size()));
    setHeaderLabels(labels);
    // No narrower than a label: "Previous Value" stays whole.
    const QFontMetrics metrics = header()->fontMetrics();
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c,
                       std::max(c == NameColumn ? NameWidth : ColumnWidth,
                                metrics.horizontalAdvance(labels[c]) + 2 * metrics.averageCharWidth() + 8));
}

// Needed when an option shows or hides a column, since the value's column number moves with it.
void ZValueListTree::ResetColumns()
{
    clear();
    setColumnCount(1);
    SetupColumns();
    Rebuild();
}

void ZValueListTree::setCellText(int row, int column, const QString &text)
{
    if (QTreeWidgetItem *item = topLevelItem(row); item != nullptr && column >= 0) {
        // Put back rather than cleared, so a call made while the rows are being filled leaves the
        // guard on.
        const bool was = showing_;
        showing_ = true;
        item->setText(column, text);
        showing_ = was;
    }
}

void ZValueListTree::Rebuild()
{
    showing_ = true;
    clear();
    for (const MEMVAL *entry : Entries()) {
        // The parent argument appends the row to the tree, which then owns it; from here on
        // setText emits itemChanged.
        auto *item = new QTreeWidgetItem(this);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(NameColumn, toQt(entry->name()));
        item->setIcon(NameColumn, stateIcon(false));
        if (addressColumn() >= 0)
            item->setText(addressColumn(), toQt(entry->AddressText()));
        item->setText(valueColumn(), toQt(entry->ValueText(true)));
        if (previousColumn() >= 0)
            item->setText(previousColumn(), toQt(entry->PreviousValueText(true)));
    }
    showing_ = false;
    if (ThePloverApp() != nullptr)
        if (ZIDEFrameWnd *frame = ThePloverApp()->mainFrame())
            platform::postMessage(frame->handle(), WM_REFRESH_WATCHES);
}

void ZValueListTree::MarkStale()
{
    for (MEMVAL *entry : Entries())
        entry->MarkStale();
}

void ZValueListTree::Load()
{
    WaitCursor wait;
    // Reads every entry, current or not, unlike ShowValues.
    for (MEMVAL *entry : Entries())
        entry->Refresh();
}

void ZValueListTree::Download()
{
    WaitCursor wait;
    for (MEMVAL *entry : Entries())
        entry->WriteBack();
}

bool TargetCanBeRead()
{
    if (ThePloverApp() == nullptr || GetIdeMode() != 1)
        return false;
    const int state = GetDebugState();
    return state == ReadyAtEntry || state == Paused || state == BreakRequested || state == Busy;
}

void ZValueListTree::ShowValues(int fromRow)
{
    WaitCursor wait;
    const bool hex = option(cmd::HexOption);
    const std::vector<MEMVAL *> entries = Entries();
    // Reading comes before any cell is touched and skips entries that are current already.
    if (TargetCanBeRead())
        for (std::size_t row = static_cast<std::size_t>(std::max(fromRow, 0)); row < entries.size(); ++row)
            if (!entries[row]->IsCurrent())
                entries[row]->Refresh();
    showing_ = true;
    setUpdatesEnabled(false);
    // The list may have grown or shrunk since the last Rebuild; only rows present in both are
    // filled.
    const int rows = std::min(topLevelItemCount(), static_cast<int>(entries.size()));
    for (int row = std::max(fromRow, 0); row < rows; ++row) {
        const MEMVAL &entry = *entries[static_cast<std::size_t>(row)];
        QTreeWidgetItem *item = topLevelItem(row);
        item->setIcon(NameColumn, stateIcon(entry.Changed()));
        if (addressColumn() >= 0)
            item->setText(addressColumn(), toQt(entry.AddressText()));
        item->setText(valueColumn(), toQt(entry.ValueText(hex)));
        if (previousColumn() >= 0)
            item->setText(previousColumn(), toQt(entry.PreviousValueText(hex)));
    }
    setUpdatesEnabled(true);
    showing_ = false;
}

void ZValueListTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // The cell is kept for the edit that the posted message asks for; askValue works on editRow_.
    editRow_ = index.row();
    editColumn_ = index.column();
    platform::postMessage(handle(), WM_EDIT_VALUE);
}

bool ZValueListTree::askValue(MEMVAL &entry, ValueList list)
{
    QTreeWidgetItem *item = topLevelItem(editRow_);
    std::string text = item != nullptr ? item->text(valueColumn()).toStdString() : std::string();
    char prompt[400];
    // Cutting the name at 300 bytes keeps the whole prompt, closing quote and colon included,
    // within the buffer.
    std::snprintf(prompt, sizeof prompt, "Input new value for watch \"%.300s\" :", entry.name().c_str());
    return InputBox(prompt, "Change Value", text) && storeValue(entry, text, list);
}

bool ZValueListTree::storeValue(MEMVAL &entry, const std::string &text, ValueList list)
{
    const std::optional<long long> value =
        list == ValueList::Sfr ? ReadSfrValueText(text) : ReadWatchValueText(text, option(cmd::HexOption));
    if (!value)
        return false;
    // For a byte in the SFR list "1FF" reads as 511 and is refused with a box, while text without
    // a number was refused above without one.
    if (const char *refused = ValueLimitMessage(entry, *value, list)) {
        FormatMessageBox(MB_ICONERROR, "%s", refused);
        return false;
    }
    // Past the limit check the value fits, so the cast to 16 bits loses nothing. An unchanged
    // value leaves the entry alone but still returns true, so the callers write it back.
    if (entry.IsBit()) {
        if (entry.BitValue() != *value)
            entry.SetBit(*value != 0);
    } else if (entry.value() != *value) {
        entry.SetValue(static_cast<std::uint16_t>(*value));
    }
    return true;
}

void ZValueListTree::writeAndShow(MEMVAL &entry)
{
    entry.WriteBack();
    // The whole list is read again, as a write to one register or address can change what other
    // rows show.
    Load();
    ShowValues(0);
}

}  // namespace plover51
