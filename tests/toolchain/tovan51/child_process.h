#pragma once
// Starts programs with argument lists (no shell) and waits for them.

#include <string>
#include <vector>

namespace tovan51::testing {

struct ChildResult {
    int exitCode = -1;   // -1 when it could not be started or did not exit
    std::string output;  // standard output and standard error
};

struct ChildCommand {
    std::vector<std::string> argv;
    std::string folder;  // where it runs (and leaves its output); empty: here
};

ChildResult runChild(const std::vector<std::string> &argv, const std::string &folder = "");

// Runs the commands, up to `parallel` at a time; results in command order.
std::vector<ChildResult> runChildren(const std::vector<ChildCommand> &commands, int parallel);

}  // namespace tovan51::testing
