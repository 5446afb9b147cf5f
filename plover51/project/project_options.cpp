// The build options an executable project carries in its two option
// strings, and the commands that edit them.
#include "plover51/project/project.h"

#include "interfaces/optboxutil/property_string.h"
#include "plover51/shell/default_options.h"
#include "plover51/shell/option_access.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/private_messages.h"

namespace plover51 {

namespace {

// One key serves both the assembler and the C option strings, so the toggle below can write the
// same number into each.
constexpr const char *DebugInfoKey = "GenerateDebugInfo";
constexpr int DefaultProcessor = 51;

}  // namespace

// The assembler string is asked first and the C string only when that gives no nonzero value.
// Either one is enough: assembler 0 with C 1 still answers true.
bool CExecutableProject::IsDebugInfoEnabled() const
{
    const std::optional<std::string> asmDefaults = host().defaultOptions(AsmOptionKind);
    int on = 0;
    // The fallback is a pointer into asmDefaults, null when the host has no default text, so that
    // optional has to live until the call returns.
    if (GetIntOption(asmOptions_, DebugInfoKey, on, asmDefaults ? &*asmDefaults : nullptr) && on != 0)
        return true;
    const std::optional<std::string> cDefaults = host().defaultOptions(COptionKind);
    on = 0;
    return GetIntOption(cOptions_, DebugInfoKey, on, cDefaults ? &*cDefaults : nullptr) && on != 0;
}

void CExecutableProject::SetDebugInfo(bool wanted)
{
    // Equal states change, save and post nothing. With assembler 0 and C 1, asking for true
    // therefore leaves the two strings different.
    if (IsDebugInfoEnabled() != wanted)
        ToggleDebugInfo();
}

void CExecutableProject::ToggleDebugInfo()
{
    // The combined answer is read once, before either string changes, and both get its opposite: 1
    // and 0 read as on, so both become 0.
    const int state = IsDebugInfoEnabled() ? 0 : 1;
    SetIntOption(asmOptions_, DebugInfoKey, state);
    SetIntOption(cOptions_, DebugInfoKey, state);
    // The implicit project of a lone file is never written.
    if (!implicit())
        (void)DoSave(path());
    postToFrame(WM_TOOLCHAIN_CHANGED);
}

int CExecutableProject::GetProcessor() const
{
    const std::optional<std::string> defaults = host().defaultOptions(COptionKind);
    int processor = DefaultProcessor;
    // The result is ignored on purpose: 51 stands unless the call puts another number there.
    GetIntOption(cOptions_, "Processor", processor, defaults ? &*defaults : nullptr);
    return processor;
}

void CExecutableProject::OnCBuildOptions()
{
    // The dialog edits a copy, so a result of 0 or less leaves the project's own string as it was,
    // without the include directories set below.
    std::string text = cOptions_;
    if (text.empty())
        text = host().defaultOptions(COptionKind).value_or(std::string());
    const std::string include = host().includeDirectory();
    _ModifyStrProperty(text, "AsmIncludeDirectory", include);
    _ModifyStrProperty(text, "CIncludeDirectory", include);
    if (host().runOptionsDialog(COptionKind, "C Build Options - " + GetPathFileName(path()), text) <= 0)
        return;
    cOptions_ = std::move(text);
    (void)DoSave(path());
    platform::postMessage(host().frame(), WM_PM_UPDATE_TREE, reinterpret_cast<std::uintptr_t>(this), 0);
}

void CExecutableProject::OnAssemblyBuildOptions()
{
    std::string text = asmOptions_;
    if (text.empty())
        text = host().defaultOptions(AsmOptionKind).value_or(std::string());
    _ModifyStrProperty(text, "AsmIncludeDirectory", host().includeDirectory());
    if (host().runOptionsDialog(AsmOptionKind, "Assembly Build Options - " + GetPathFileName(path()), text) <= 0)
        return;
    asmOptions_ = std::move(text);
    (void)DoSave(path());
    platform::postMessage(host().frame(), WM_PM_UPDATE_TREE, reinterpret_cast<std::uintptr_t>(this), 0);
    postToFrame(WM_TOOLCHAIN_CHANGED);
}

}  // namespace plover51
