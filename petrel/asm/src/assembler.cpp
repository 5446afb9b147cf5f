/*
 * Forwards the public calls of CAssembler to the Assembly it owns, which holds the state of the
 * run. A run is Start, then Step with a line limit for as long as it returns true; Step calls
 * Finish itself at the end, so a caller needs Finish only to stop early. Operands and names can be
 * looked up between steps.
 */
#include "petrel/asm/assembler.h"

#include "assembly.h"

namespace petrel {

AssemblerOutput::~AssemblerOutput() = default;

CAssembler::CAssembler(CSimulator &session, AssemblerOutput &output)
    : assembly_(std::make_unique<Assembly>(session, output))
{
}

CAssembler::~CAssembler() = default;

void CAssembler::Start(const std::string &path, const OutputSwitches &switches) { assembly_->Start(path, switches); }

bool CAssembler::Step(int limit) { return assembly_->Step(limit); }

void CAssembler::Finish() { assembly_->Finish(); }

bool CAssembler::IsRunning() const { return assembly_->IsRunning(); }

int CAssembler::GetErrorCount() const { return assembly_->Errors(); }

int CAssembler::GetWarningCount() const { return assembly_->Warnings(); }

std::int32_t CAssembler::GetLocationCounter() const { return assembly_->LocationCounter(); }

std::int32_t CAssembler::EvaluateOperand(std::string_view text, bool sixteenBit)
{
    return assembly_->EvaluateQuietly(text, sixteenBit);
}

std::optional<std::int32_t> CAssembler::EvaluateChecked(std::string_view text, std::string &message, bool sixteenBit)
{
    std::optional<std::int32_t> value = assembly_->EvaluateChecked(text, sixteenBit, message);
    // Several message texts begin with a blank, so leading blanks are cut; a message of blanks
    // alone becomes empty.
    const std::size_t start = message.find_first_not_of(' ');
    message.erase(0, start == std::string::npos ? message.size() : start);
    return value;
}

// The node belongs to the run's symbol tables, which the next Start clears.
const SymbolNode *CAssembler::LookupSymbol(std::string_view name) const
{
    return assembly_->Symbols().FindSymbol(name);
}

int CAssembler::FindBitName(std::string_view name, bool symbolsAllowed)
{
    return assembly_->FindBitNameQuietly(name, symbolsAllowed);
}

int CAssembler::FindSfrName(std::string_view name, bool alsoBits) { return assembly_->FindSfrName(name, alsoBits); }

void CAssembler::SetClock(ListingClock clock) { assembly_->SetClock(std::move(clock)); }

}  // namespace petrel
