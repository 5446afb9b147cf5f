/*
 * Converts strings between the stored 8-bit form and UTF-8, one character at a time through its
 * code point. Reading goes from byte through characterOf to appendUtf8 and refuses nothing;
 * writing goes through nextUtf8 and byteOf, and the first character either of them refuses makes
 * the whole result nullopt. The path functions call the text functions and swap the separators
 * around them.
 */
#include "plover51/project/stored_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace plover51 {

namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the code page is the
// same as Latin-1.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t characterOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char32_t{byte};
}

// The inverse of characterOf: code points below 0x80 and from 0xA0 to 0xFF are their own byte, the
// others are looked up and their index gives it. U+20AC is at index 0 and yields 0x80; U+0080 is
// not in the table and yields none.
std::optional<unsigned char> byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    const auto *found = std::find(HighControls.begin(), HighControls.end(), c);
    if (found == HighControls.end())
        return std::nullopt;
    return static_cast<unsigned char>(0x80 + (found - HighControls.begin()));
}

// Three bytes are enough, since characterOf gives nothing above U+2122. U+20AC becomes E2 82 AC.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text; none for a malformed sequence.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < more; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Indexed by the number of continuation bytes. C0 AF decodes to 0x2F, but one continuation
    // byte needs at least 0x80, so this overlong '/' is refused, as are surrogates and values past
    // U+10FFFF.
    constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < Smallest[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

}  // namespace

std::string StoredTextToUtf8(std::string_view stored)
{
    std::string out;
    out.reserve(stored.size());
    for (const char byte : stored)
        appendUtf8(out, characterOf(static_cast<unsigned char>(byte)));
    return out;
}

std::optional<std::string> Utf8ToStoredText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<char32_t> c = nextUtf8(text, i);
        const std::optional<unsigned char> byte = c ? byteOf(*c) : std::nullopt;
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string StoredPathToMemory(std::string_view stored)
{
    std::string path = StoredTextToUtf8(stored);
    // This can work on single bytes because every byte of a multi-byte UTF-8 character is 0x80 or
    // above, so none is mistaken for a backslash.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::optional<std::string> MemoryPathToStored(std::string_view path)
{
    if (path.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> stored = Utf8ToStoredText(path);
    if (stored)
        std::replace(stored->begin(), stored->end(), '/', '\\');
    return stored;
}

}  // namespace plover51
