#pragma once
// The list of listing entries behind the LSTLIST_ functions, and the
// listing, map and screen forms written from it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dorsel {

class ListingList {
public:
    // Widths above this are cut: the object column is padded from a run of
    // 45 blanks.
    static constexpr int MaxWidth = 44;

    struct Node {
        int firstNumber = -1;
        int secondNumber = -1;
        std::optional<std::string> addressText;  // five hex digits
        int address = 0;
        std::optional<std::string> object;  // upper-case hex, even length
        std::optional<std::string> source;
        std::optional<std::string> heading;
    };

    int insert(const int *firstNumber, const int *secondNumber, const int *address, const char *object,
               const char *source, const char *heading);

    // The file texts, with '\n' line ends (written in text mode).
    std::string formatListing(int width) const;
    std::string formatMap() const;
    void printScreen(const std::function<void(const std::string &)> &output, int width) const;

    int save(const char *fileName, int width) const;
    int saveMap(const char *fileName) const;

    const std::vector<Node> &nodes() const { return nodes_; }

private:
    std::vector<Node> nodes_;
};

}  // namespace dorsel
