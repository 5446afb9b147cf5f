#pragma once
// A copy that never replaces a file: the bytes go to a new file beside the
// target, which then takes the target's name only if no file holds it (a
// rename that refuses to replace), so a file made meanwhile survives too.

#include <string>

namespace plover51 {

// 0, or the reason (EEXIST when the target exists). The copy gets the
// source's permissions.
int CopyFileNoReplace(const std::string &source, const std::string &target);

}  // namespace plover51
