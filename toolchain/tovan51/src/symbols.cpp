#include "symbols.h"

#include "text.h"

namespace tovan51 {

const std::string &SymbolTable::fold(std::string_view name) const
{
    assignLower(folded_, name);
    return folded_;
}

bool SymbolTable::exists(const std::string &folded) const
{
    return labels_.find(folded) != labels_.end() || equs_.find(folded) != equs_.end();
}

bool SymbolTable::defineLabel(std::string_view name, std::uint32_t address)
{
    const std::string &key = fold(name);
    if (key.empty() || exists(key))
        return false;
    labels_.emplace(key, address);
    ++generation_;
    return true;
}

bool SymbolTable::defineEqu(std::string_view name, std::string_view text)
{
    const std::string &key = fold(name);
    if (key.empty() || exists(key))
        return false;
    EquName equ;
    equ.text = std::string(text);
    equs_.emplace(key, std::move(equ));
    ++generation_;
    return true;
}

const std::uint32_t *SymbolTable::label(std::string_view name) const
{
    auto it = labels_.find(std::string_view(fold(name)));
    return it == labels_.end() ? nullptr : &it->second;
}

EquName *SymbolTable::equ(std::string_view name)
{
    auto it = equs_.find(std::string_view(fold(name)));
    return it == equs_.end() ? nullptr : &it->second;
}

}  // namespace tovan51
