/*
 * Stores listing entries in call order and lays them out as a listing text, an address map or
 * pieces for a screen function. Inserting checks and normalises an entry once, so the layout code
 * can rely on upper-case object digits of even count and five-digit addresses. An entry with a
 * heading becomes a heading row in the listing and on the screen, while the map treats it like any
 * other. The object column takes the given width, and longer objects run on in continuation lines.
 */
#include "listing_list.h"

#include "hex_digits.h"
#include "toolchain/common/error_codes.h"

#include "platform/textfile.h"

#include <algorithm>
#include <cstdio>

namespace dorsel {

using namespace toolchain;

namespace {

std::string rightAligned(const std::string &text, std::size_t columns)
{
    // A text wider than its column is kept whole, which pushes the rest of the row to the right.
    return text.size() >= columns ? text : std::string(columns - text.size(), ' ') + text;
}

std::string numberColumn(int number)
{
    // The value -1 marks an absent number, so a caller passing -1 gets blanks too.
    return number == -1 ? std::string(8, ' ') : rightAligned(std::to_string(number), 8);
}

std::string addressColumn(const ListingList::Node &node)
{
    return node.addressText ? rightAligned(*node.addressText, 8) : std::string(8, ' ');
}

// A width of at least one keeps the continuation lines moving.
int clampWidth(int width) { return std::clamp(width, 1, ListingList::MaxWidth); }

int writeFile(const char *fileName, const std::string &text)
{
    if (fileName == nullptr)
        return ERR_FILE_NOT_FOUND;
    return platform::saveTextFile(fileName, text, platform::SaveSync::No) == platform::FileError::None
        ? 0
        : ERR_CREATE_FILE;
}

}  // namespace

int ListingList::insert(const int *firstNumber, const int *secondNumber, const int *address, const char *object,
                        const char *source, const char *heading)
{
    // An entry with nothing in it counts as success and stores no row.
    if (!firstNumber && !secondNumber && !address && !object && !source && !heading)
        return 0;
    Node node;
    if (address != nullptr) {
        // The upper limit is the largest value the five digits of addressText can show.
        if (*address < 0 || *address > 0xFFFFF)
            return ERR_INVALID_ADDRESS;
        node.address = *address;
        node.addressText = hexText(static_cast<std::uint32_t>(*address), 5);
    }
    if (object != nullptr) {
        std::string text = upper(object);
        // An empty object passes and is stored as present; it prints as blanks.
        if (text.size() % 2 != 0 || !isHexText(text))
            return ERR_INVALID_DATA;
        node.object = std::move(text);
    }
    node.firstNumber = firstNumber ? *firstNumber : -1;
    node.secondNumber = secondNumber ? *secondNumber : -1;
    if (source != nullptr)
        node.source = source;
    if (heading != nullptr)
        node.heading = heading;
    // The entry is added after all the checks, so a refused one leaves the list unchanged.
    nodes_.push_back(std::move(node));
    return 0;
}

std::string ListingList::formatListing(int width) const
{
    const int w = clampWidth(width);
    const auto uw = static_cast<std::size_t>(w);
    std::string out;
    for (const Node &node : nodes_) {
        if (node.heading) {
            out += *node.heading + ' ';
            // Heading rows leave out a number that is absent, zero or negative.
            if (node.firstNumber > 0)
                out += std::to_string(node.firstNumber) + ' ';
            if (node.source)
                out += *node.source;
            out += '\n';
            continue;
        }
        out += numberColumn(node.firstNumber);
        out += numberColumn(node.secondNumber);
        out += addressColumn(node);
        out += ' ';
        if (!node.object) {
            out += std::string(uw, ' ');
        } else if (node.object->size() + 2 > uw) {
            // Too long to pad: as much as the column holds, unpadded.
            out += node.object->substr(0, uw);
        } else {
            out += *node.object + std::string(uw - node.object->size(), ' ');
        }
        if (node.source)
            out += ' ' + *node.source;
        out += '\n';
        if (node.object) {
            // The indent of 25 is three columns of 8 and one blank, which puts the rest under the
            // object column. At width 16, 40 digits give 16 on the row, then lines of 16 and 8.
            for (std::size_t at = uw; at < node.object->size(); at += uw)
                out += std::string(25, ' ') + node.object->substr(at, uw) + '\n';
        }
    }
    return out;
}

std::string ListingList::formatMap() const
{
    std::string out;
    for (const Node &node : nodes_) {
        out += addressColumn(node);
        out += ' ';
        // An entry without a first number still gets its map line, with the address alone.
        if (node.firstNumber != -1)
            out += rightAligned(std::to_string(node.firstNumber), 8);
        out += "\r\n";
    }
    return out;
}

// Sends each row in several pieces, so the receiver must append them without adding line breaks.
// The second number is not shown, which makes the columns differ from formatListing.
void ListingList::printScreen(const std::function<void(const std::string &)> &output, int width) const
{
    const auto uw = static_cast<std::size_t>(clampWidth(width));
    for (const Node &node : nodes_) {
        if (node.heading) {
            output(*node.heading + ' ');
            output(std::to_string(node.firstNumber) + ' ');
            output(node.source ? *node.source + "\r\n" : std::string("\r\n"));
            continue;
        }
        output(numberColumn(node.firstNumber));
        output(addressColumn(node));
        // One more than the width, to cover the blank that separates the address from the object
        // column.
        if (!node.object)
            output(std::string(uw + 1, ' '));
        else if (node.object->size() > uw)
            output(' ' + node.object->substr(0, uw));
        else
            output(' ' + *node.object + std::string(uw - node.object->size(), ' '));
        output(node.source ? ' ' + *node.source + "\r\n" : std::string("\r\n"));
        if (node.object) {
            for (std::size_t at = uw; at < node.object->size(); at += uw) {
                // Two columns of 8 and one blank: 17 here instead of 25, as there is one number
                // column less.
                output(std::string(17, ' '));
                output(node.object->substr(at, uw) + "\r\n");
            }
        }
    }
}

int ListingList::save(const char *fileName, int width) const { return writeFile(fileName, formatListing(width)); }

int ListingList::saveMap(const char *fileName) const { return writeFile(fileName, formatMap()); }

}  // namespace dorsel
