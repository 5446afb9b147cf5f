#include "petrel/editor/file_image.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace petrel {

namespace {

// Lines compared pairwise to find those a save keeps: beyond this many
// pairs the changed part of the file is taken line by line in order.
constexpr std::size_t kMaxComparedPairs = std::size_t{4} << 20;

std::size_t commonSuffix(std::string_view a, std::string_view b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

}  // namespace

void FileImage::Take(std::string bytes, int tabWidth)
{
    bytes_ = std::move(bytes);
    tabWidth_ = std::max(tabWidth, 1);
    lines_.clear();
    lineEnd_.clear();
    // Line ends as the loader reads them: CR LF, a lone CR, a lone LF.
    std::size_t begin = 0;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        const char c = bytes_[i];
        if (c != '\r' && c != '\n')
            continue;
        const std::size_t end = c == '\r' && i + 1 < bytes_.size() && bytes_[i + 1] == '\n' ? 2 : 1;
        lines_.push_back({begin, i - begin, end});
        if (lineEnd_.empty())
            lineEnd_ = bytes_.substr(i, end);
        i += end - 1;
        begin = i + 1;
    }
    lines_.push_back({begin, bytes_.size() - begin, 0});
    if (lineEnd_.empty())
        lineEnd_ = "\n";
}

std::string FileImage::Expanded(std::string_view raw) const
{
    std::string line;
    line.reserve(raw.size());
    for (const char c : raw) {
        if (c == '\t')
            line.append(static_cast<std::size_t>(tabWidth_) - line.size() % static_cast<std::size_t>(tabWidth_), ' ');
        else
            line += c;
    }
    return line;
}

bool FileImage::Same(std::size_t i, std::string_view now) const
{
    const std::string_view raw = Raw(i);
    if (raw.find('\t') == std::string_view::npos)
        return raw == now;
    return Expanded(raw) == now;
}

void FileImage::Rewrite(std::size_t i, std::string_view now, std::string &out) const
{
    const std::string_view raw = Raw(i);
    const auto width = static_cast<std::size_t>(tabWidth_);
    // The column each byte of the old line began at.
    std::vector<std::size_t> column(raw.size() + 1, 0);
    for (std::size_t k = 0; k < raw.size(); ++k)
        column[k + 1] = column[k] + (raw[k] == '\t' ? width - column[k] % width : 1);

    // The old bytes that still read the same from the line's start...
    std::size_t kept = 0;
    while (kept < raw.size() && column[kept + 1] <= now.size() &&
           (raw[kept] == '\t' ? now.substr(column[kept], column[kept + 1] - column[kept]).find_first_not_of(' ') ==
                                    std::string_view::npos
                              : now[column[kept]] == raw[kept]))
        ++kept;
    const std::size_t keptColumns = column[kept];

    // ... and up to its end, where a tab among them still falls on the
    // same stop.
    const std::size_t same = commonSuffix(Expanded(raw), now);
    const std::size_t lastTab = raw.rfind('\t');
    std::size_t tail = kept;
    for (; tail < raw.size(); ++tail) {
        const std::size_t columns = column[raw.size()] - column[tail];
        if (columns > same || columns > now.size() - keptColumns)
            continue;
        const std::size_t at = now.size() - columns;
        if (lastTab == std::string_view::npos || tail > lastTab || at % width == column[tail] % width)
            break;
    }
    const std::size_t tailColumns = column[raw.size()] - column[tail];
    out += raw.substr(0, kept);
    out += now.substr(keptColumns, now.size() - tailColumns - keptColumns);
    out += raw.substr(tail);
}

std::string FileImage::Compose(const std::vector<std::string_view> &now) const
{
    const std::size_t oldCount = lines_.size();
    const std::size_t newCount = now.size();
    std::size_t head = 0;
    while (head < oldCount && head < newCount && Same(head, now[head]))
        ++head;
    std::size_t foot = 0;
    while (foot < oldCount - head && foot < newCount - head && Same(oldCount - 1 - foot, now[newCount - 1 - foot]))
        ++foot;

    // Kept lines, as pairs of an old and a new index: the equal head, the
    // longest common run of the lines between, the equal foot.
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    for (std::size_t k = 0; k < head; ++k)
        kept.emplace_back(k, k);
    const std::size_t n = oldCount - head - foot;
    const std::size_t m = newCount - head - foot;
    if (n > 0 && m > 0 && n * m <= kMaxComparedPairs) {
        std::vector<std::string> old(n);
        std::vector<std::size_t> oldHash(n), newHash(m);
        for (std::size_t i = 0; i < n; ++i) {
            old[i] = Expanded(Raw(head + i));
            oldHash[i] = std::hash<std::string_view>{}(old[i]);
        }
        for (std::size_t j = 0; j < m; ++j)
            newHash[j] = std::hash<std::string_view>{}(now[head + j]);
        auto equal = [&](std::size_t i, std::size_t j) { return oldHash[i] == newHash[j] && old[i] == now[head + j]; };
        // The longest run from each pair to the ends; at most min(n, m),
        // which the bound on the pairs keeps below 2049.
        std::vector<std::uint16_t> run((n + 1) * (m + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t & { return run[i * (m + 1) + j]; };
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                at(i, j) = equal(i, j) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                       : std::max(at(i + 1, j), at(i, j + 1));
        for (std::size_t i = 0, j = 0; i < n && j < m;) {
            if (equal(i, j)) {
                kept.emplace_back(head + i, head + j);
                ++i, ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    for (std::size_t k = 0; k < foot; ++k)
        kept.emplace_back(oldCount - foot + k, newCount - foot + k);

    std::string out;
    out.reserve(bytes_.size() + 64);
    auto end = [&](std::size_t j, std::string_view old) {
        if (j + 1 < newCount)
            out += old.empty() ? std::string_view(lineEnd_) : old;
    };
    // Between two kept lines, the old lines and the new ones pair up in
    // order as edited lines; the rest are new lines or gone.
    std::size_t i = 0;
    std::size_t j = 0;
    for (std::size_t k = 0; k <= kept.size(); ++k) {
        const std::size_t oldStop = k < kept.size() ? kept[k].first : oldCount;
        const std::size_t newStop = k < kept.size() ? kept[k].second : newCount;
        for (; j < newStop; ++j) {
            if (i < oldStop) {
                Rewrite(i, now[j], out);
                end(j, End(i));
                ++i;
            } else {
                out += now[j];
                end(j, {});
            }
        }
        i = oldStop;
        if (k < kept.size()) {
            out += Raw(i);
            end(j, End(i));
            ++i, ++j;
        }
    }
    return out;
}

}  // namespace petrel
