/*
 * Ties each row of the chip views to the simulator. A row's radix lives in the program's shared
 * radix table, at the view's first slot plus the row number. To draw, a view passes that radix and
 * the default one to the simulator's formatter; to store typed text, it passes the radix the text
 * is to be read in and returns the simulator's message.
 */
#include "petrel/views/qt/chip_views.h"

#include "petrel/shell/qt/petrel_app.h"
#include "petrel/sim/value_format.h"

#include <cstring>

namespace petrel {

// Does not call OnUpdate: RowCount is still pure virtual at this point, so each concrete view
// calls it in its own constructor.
CChipRowView::CChipRowView(CPetrelApp &app, std::size_t firstSlot, QWidget *parent)
    : CRowView(app, parent), firstSlot_(firstSlot)
{
}

// Row 3 uses slot firstSlot_ + 3. The row must not be negative, as the cast would wrap it.
int CChipRowView::Radix(int row) const { return App().Radix().At(firstSlot_ + static_cast<std::size_t>(row)); }

int CChipRowView::DefaultRadix() const { return App().Radix().DefaultRadix(); }

void CChipRowView::SetRowRadix(int row, int code)
{
    App().Radix().Set(firstSlot_ + static_cast<std::size_t>(row), static_cast<std::uint8_t>(code));
}

// The petrel:: prefix is needed, since this method hides the free function of the same name.
int CChipRowView::TypedRadix(int row) const { return petrel::TypedRadix(Radix(row), DefaultRadix(), PairRow(row)); }

CSimulator &CChipRowView::Sim() const { return App().Simulator(); }

CRegisterView::CRegisterView(CPetrelApp &app, QWidget *parent) : CChipRowView(app, RadixBlock::kRegisters, parent)
{
    OnUpdate();
}

std::string CRegisterView::RowText(int row) const { return Sim().FormatRegisterLine(row, Radix(row), DefaultRadix()); }

int CRegisterView::ValueStart(int row) const
{
    const char *name = CSimulator::GetRegisterName(row);
    // A four-letter name gives 4 + 3 = 7, the column behind the leading blank, the name and two
    // blanks.
    return name != nullptr ? static_cast<int>(std::strlen(name)) + 3 : -1;
}

std::string CRegisterView::SetRowText(int row, const std::string &text)
{
    return Sim().SetRegisterText(row, text, TypedRadix(row));
}

bool CRegisterView::PairRow(int row) const { return row == kRegisterPC || row == kRegisterDPTR; }

CPortView::CPortView(CPetrelApp &app, QWidget *parent) : CChipRowView(app, RadixBlock::kPorts, parent) { OnUpdate(); }

std::string CPortView::RowText(int row) const { return Sim().FormatPortLine(row, Radix(row), DefaultRadix()); }

std::string CPortView::SetRowText(int row, const std::string &text)
{
    return Sim().SetPortText(row, text, TypedRadix(row));
}

CControlRegisterView::CControlRegisterView(CPetrelApp &app, QWidget *parent)
    : CChipRowView(app, RadixBlock::kControlRegisters, parent)
{
    OnUpdate();
}

std::string CControlRegisterView::RowText(int row) const
{
    return Sim().FormatControlRegisterLine(row, Radix(row), DefaultRadix());
}

std::string CControlRegisterView::SetRowText(int row, const std::string &text)
{
    return Sim().SetControlRegisterText(row, text, TypedRadix(row));
}

bool CControlRegisterView::PairRow(int row) const
{
    // The range is checked before the table is indexed; a row outside it counts as no pair. An
    // entry is a pair when its high field is not negative.
    return row >= 0 && static_cast<std::size_t>(row) < ControlRegisterTable.size() &&
           ControlRegisterTable[static_cast<std::size_t>(row)].high >= 0;
}

CDramView::CDramView(CPetrelApp &app, QWidget *parent) : CChipRowView(app, RadixBlock::kDram, parent) { OnUpdate(); }

std::string CDramView::RowText(int row) const { return Sim().FormatDramLine(row, Radix(row), DefaultRadix()); }

std::string CDramView::SetRowText(int row, const std::string &text)
{
    return Sim().SetDramText(row, text, TypedRadix(row));
}

CIramView::CIramView(CPetrelApp &app, QWidget *parent) : CChipRowView(app, RadixBlock::kIram, parent) { OnUpdate(); }

// Asked from the simulator on every call, so a changed limit shows up at the next OnUpdate.
int CIramView::RowCount() const { return Sim().GetStackLimit(); }

std::string CIramView::RowText(int row) const { return Sim().FormatIramLine(row, Radix(row), DefaultRadix()); }

std::string CIramView::SetRowText(int row, const std::string &text)
{
    return Sim().SetIramText(row, text, TypedRadix(row));
}

}  // namespace petrel
