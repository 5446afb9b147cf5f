#pragma once
// The line a Jump to Line text names: a text that starts with a decimal
// number above 0 ("12abc" is line 12); nothing for any other text.

#include <optional>
#include <string_view>

namespace plover51 {

std::optional<int> ParseJumpLine(std::string_view text);

}  // namespace plover51
