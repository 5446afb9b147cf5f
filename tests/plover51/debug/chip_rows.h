#pragma once
// What a row of the SFR or watch list should show on the simulated chip:
// the value text read straight from the chip's memory.

#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/debug/value_list_tree.h"

#include <QString>

#include <string>
#include <vector>

namespace plover51::test {

inline unsigned chipByte(int space, unsigned address)
{
    switch (space) {
    case CodeSpace: return VIREO8031_GetCodeMem(address);
    case XDataSpace: return VIREO8031_GetXDataMem(address);
    case IDataSpace: return VIREO8031_GetIDataMem(address);
    default: return VIREO8031_GetSFR(address);
    }
}

// The entry's value in hexadecimal, as the list shows it, from the chip.
inline QString chipValueText(const MEMVAL &entry)
{
    unsigned value = chipByte(entry.space(), entry.address());
    if (entry.IsWord())
        value += chipByte(entry.space(), entry.address() + 1u) * 256;
    if (entry.IsBit())
        return QString::asprintf("0x%02X", (value >> entry.bitNumber()) & 1);
    return QString::asprintf(entry.IsWord() ? "0x%04X" : "0x%02X", value);
}

// The rows whose shown value differs from the chip: "name shown/chip".
inline std::vector<std::string> rowsNotShowingTheChip(const ZValueListTree &list)
{
    std::vector<std::string> wrong;
    const std::vector<MEMVAL *> entries = list.Entries();
    for (int row = 0; row < list.topLevelItemCount() && row < static_cast<int>(entries.size()); ++row) {
        const QString shown = list.topLevelItem(row)->text(list.valueColumn());
        const QString chip = chipValueText(*entries[static_cast<std::size_t>(row)]);
        if (shown != chip)
            wrong.push_back(entries[static_cast<std::size_t>(row)]->name() + " " + shown.toStdString() + "/" +
                            chip.toStdString());
    }
    if (list.topLevelItemCount() != static_cast<int>(entries.size()))
        wrong.push_back("rows: " + std::to_string(list.topLevelItemCount()) + " of " +
                        std::to_string(entries.size()));
    return wrong;
}

}  // namespace plover51::test
