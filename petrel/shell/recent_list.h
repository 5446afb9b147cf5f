// A list of the four most recently used files or workspaces, entry 0 the
// most recent, as the File menu shows them.
#pragma once

#include <array>
#include <string>

namespace petrel {

class RecentList {
public:
    static constexpr int kSize = 4;

    // The path becomes entry 0; the old entries that differ from it (with
    // regard to case) follow in their order, so a path already listed moves
    // to the top and is never doubled.
    void Add(const std::string &path);
    // Empty outside the list.
    const std::string &Entry(int n) const;
    void SetEntry(int n, std::string path);

    // The menu item of entry n: "&", n + 1, a blank and the path; empty for
    // an empty entry.
    std::string MenuText(int n) const;

private:
    std::array<std::string, kSize> entries_;
};

}  // namespace petrel
