/*
 * Keeps a fixed number of paths, newest first, with empty strings in the free slots.
 */
#include "petrel/shell/recent_list.h"

namespace petrel {

void RecentList::Add(const std::string &path)
{
    const std::array<std::string, kSize> old = entries_;
    entries_ = {};
    entries_[0] = path;
    int place = 1;
    // Skipping the added path keeps it from appearing twice: C added to A, B, C gives C, A, B. A
    // new path pushes out the last entry of a full list.
    for (const std::string &entry : old) {
        if (place == kSize)
            break;
        if (entry != path)
            entries_[place++] = entry;
    }
}

const std::string &RecentList::Entry(int n) const
{
    static const std::string none;
    return n >= 0 && n < kSize ? entries_[static_cast<std::size_t>(n)] : none;
}

void RecentList::SetEntry(int n, std::string path)
{
    if (n >= 0 && n < kSize)
        entries_[static_cast<std::size_t>(n)] = std::move(path);
}

std::string RecentList::MenuText(int n) const
{
    const std::string &path = Entry(n);
    return path.empty() ? std::string() : "&" + std::to_string(n + 1) + " " + path;
}

}  // namespace petrel
