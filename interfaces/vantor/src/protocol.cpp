/*
 * Builds and checks the text frames exchanged with the board and works out how long to wait for an
 * answer. encodeFrame and decodeFrame share frameChecksum and frameLength, so a change to the
 * frame form has to keep both directions in step. The timeouts take their character counts from
 * frameLength as well.
 */
#include "protocol.h"

#include <algorithm>
#include <iterator>

namespace vantor {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
// The fixed allowance: what a monitor may take to act and start answering.
constexpr unsigned kBoardAllowanceMs = 1000;
constexpr int kBitsPerCharacter = 10;

// Lower-case digits give -1, so a frame containing them is not decoded.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendByte(std::string &text, unsigned value)
{
    text += kDigits[(value >> 4) & 0xF];
    text += kDigits[value & 0xF];
}

// The byte of the two digits at text[at]; -1 when they are not digits.
int byteAt(std::string_view text, std::size_t at)
{
    const int high = digitValue(text[at]);
    const int low = digitValue(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

// Type 02 with the single data byte 01 sums to 1 + 2 + 1 = 4, so the checksum is FC and the frame
// reads <00010201FC>.
std::uint8_t frameChecksum(std::uint8_t type, std::span<const std::uint8_t> data)
{
    unsigned sum = (data.size() >> 8) + (data.size() & 0xFF) + type;
    for (std::uint8_t b : data)
        sum += b;
    return static_cast<std::uint8_t>(-sum);
}

std::string encodeFrame(std::uint8_t type, std::span<const std::uint8_t> data)
{
    std::string text;
    text.reserve(frameLength(data.size()));
    text += '<';
    appendByte(text, static_cast<unsigned>(data.size() >> 8));
    appendByte(text, static_cast<unsigned>(data.size()));
    appendByte(text, type);
    for (std::uint8_t b : data)
        appendByte(text, b);
    appendByte(text, frameChecksum(type, data));
    text += '>';
    return text;
}

Decoded decodeFrame(std::string_view text)
{
    Decoded result;
    // The length test comes first: ten characters guarantee that the four count digits read next
    // exist.
    if (text.size() < frameLength(0) || text.front() != '<' || text.back() != '>')
        return result;
    const int countHigh = byteAt(text, 1);
    const int countLow = byteAt(text, 3);
    if (countHigh < 0 || countLow < 0)
        return result;
    const std::size_t n = static_cast<std::size_t>(countHigh * 256 + countLow);
    if (text.size() != frameLength(n))
        return result;
    std::vector<int> bytes;
    bytes.reserve(n + 2);
    // Starting after the count, this collects type, data and checksum, n + 2 values in all, so
    // front and back exist even when n is 0.
    for (std::size_t at = 5; at + 1 < text.size(); at += 2)
        bytes.push_back(byteAt(text, at));
    if (std::find(bytes.begin(), bytes.end(), -1) != bytes.end())
        return result;
    result.frame.type = static_cast<std::uint8_t>(bytes.front());
    result.frame.data.assign(bytes.begin() + 1, bytes.end() - 1);
    const bool sumsToZero =
        frameChecksum(result.frame.type, result.frame.data) == static_cast<std::uint8_t>(bytes.back());
    result.outcome = sumsToZero ? Decoded::Outcome::Frame : Decoded::Outcome::BadChecksum;
    return result;
}

unsigned lineTimeoutMs(std::size_t characters, int linkRate)
{
    // The link gives the rates of its table as codes (115200 / rate, rounded),
    // any other rate as itself.
    constexpr int kCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 24, 48, 96};
    // Code 12 stands for 115200 / 12 = 9600. A rate that is no code is used as given, with zero
    // and below raised to 1 to keep the division valid.
    const bool isCode = std::find(std::begin(kCodes), std::end(kCodes), linkRate) != std::end(kCodes);
    const long long rate = isCode ? (115200LL + linkRate / 2) / linkRate : std::max(linkRate, 1);
    // Rounded up: 100 characters at 9600 take 104.2 ms, counted as 105, for a timeout of 1105 ms.
    const long long lineMs = (static_cast<long long>(characters) * kBitsPerCharacter * 1000 + rate - 1) / rate;
    return kBoardAllowanceMs + static_cast<unsigned>(lineMs);
}

unsigned replyTimeoutMs(std::size_t commandBytes, std::size_t replyBytes, int linkRate)
{
    // The command goes out with its CR.
    return lineTimeoutMs(frameLength(commandBytes) + 1 + frameLength(replyBytes), linkRate);
}

}  // namespace vantor
