#pragma once
// Starts a program with an argument list (no shell) and waits for it.

#include <string>
#include <vector>

namespace tovan51::testing {

struct ChildResult {
    int exitCode = -1;   // -1 when it could not be started or did not exit
    std::string output;  // standard output and standard error
};

ChildResult runChild(const std::vector<std::string> &argv, const std::string &folder = "");

}  // namespace tovan51::testing
