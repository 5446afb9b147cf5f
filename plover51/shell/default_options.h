#pragma once
// The default option strings of single files (without a project): the
// option library's defaults with the Include folder written into their
// include-folder keys.

#include <functional>
#include <optional>
#include <string>

namespace plover51 {

// Option kinds of the option library.
enum OptionKind : int { AsmOptionKind = 1, COptionKind = 2 };

// The option library's default string of a kind, or none.
using DefaultOptionSource = std::function<std::optional<std::string>(int kind)>;

struct DefaultOptionStrings {
    std::string asmOptions;
    std::string cOptions;
};

// Both strings from the library's defaults: "AsmIncludeDirectory" of the
// assembler string, "AsmIncludeDirectory" and "CIncludeDirectory" of the C
// string set to includeDirectory. A kind the library gives no default for
// stays as it is.
void ResetDefaultOptionStrings(DefaultOptionStrings &strings, const std::string &includeDirectory,
                               const DefaultOptionSource &source);

// The same, but only for a string that is empty.
void CompleteDefaultOptionStrings(DefaultOptionStrings &strings, const std::string &includeDirectory,
                                  const DefaultOptionSource &source);

}  // namespace plover51
