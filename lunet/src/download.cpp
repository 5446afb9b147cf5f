#include "download.h"

#include "hex_records.h"
#include "link.h"
#include "report.h"
#include "waits.h"

#include "platform/files.h"

#include <cstdio>
#include <vector>

namespace lunet {

namespace {

constexpr std::size_t kBurstCharacters = 512;
// Far beyond any hex file of a 64 KB board; a larger file is not read.
constexpr std::size_t kLargestFile = std::size_t{16} << 20;

// An end-of-file record, ':' whatever the mode: takes the monitor out of
// download mode after a failure.
void sendEndBytes()
{
    const std::uint8_t end[] = {':', 0x00, 0x00, 0x00, 0x01, 0xFF};
    writePort(end, sizeof end);
}

bool sendRecord(const BinaryRecord &record)
{
    std::uint8_t wire[1 + kMaxRecordBytes];
    wire[0] = link().binaryMode ? ':' : '=';
    std::copy(record.bytes.begin(), record.bytes.end(), wire + 1);
    return writePort(wire, 1 + record.bytes.size()) == 1;
}

std::string format(const char *pattern, auto... args)
{
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

void reportFailure(const char *text)
{
    report(text, Beep::Yes);
    sendEndBytes();
}

// A hex file checked whole before anything of it is sent.
struct HexDownload {
    std::size_t size = 0;  // of the text
    std::vector<BinaryRecord> records;
};

// The file's records, or nothing after reporting why (with the beep).
std::optional<HexDownload> loadHexDownload(const char *path)
{
    std::optional<std::string> text = loadDownloadFile(path);
    if (!text)
        return std::nullopt;
    HexRecordScan scan = scanHexRecords(*text);
    if (!scan.error.empty()) {
        report(format("%s at line %d of %s", scan.error.c_str(), scan.errorLine, path), Beep::Yes);
        return std::nullopt;
    }
    return HexDownload{text->size(), std::move(scan.records)};
}

enum class Burst { Characters512, OneRecord };

// Sends the records in bursts and waits for one '.' per record of each
// burst. Every record must be acknowledged, those of the last burst too: a
// board that answers nothing never gets a download reported as done.
bool sendRecords(const HexDownload &file, Burst burst)
{
    const std::vector<BinaryRecord> &records = file.records;
    const unsigned timeout = link().waitTimeoutMs;
    // What came before (an echo of the command, a confused board's '.') is
    // no acknowledge of a record.
    emptyRawRing();
    std::size_t position = 0;
    std::size_t next = 0;
    while (position + 1 < file.size && next < records.size()) {
        const std::size_t first = next;
        const std::size_t burstStart = position;
        do {
            if (!sendRecord(records[next])) {
                reportFailure("Cannot send to the board. RESET and try again");
                return false;
            }
            position = records[next++].end;
        } while (burst == Burst::Characters512 && next < records.size() && position - burstStart < kBurstCharacters);
        report(format("Downloading :  (%2d %% completed)", static_cast<int>(position * 100 / file.size)));
        for (std::size_t k = first; k < next; ++k) {
            if (waitForChar('.', 0, timeout) != 0) {
                reportFailure("Timeout: Acknowledge not received! RESET and try again");
                return false;
            }
        }
    }
    return true;
}

void emptyRawRingIf(bool wasOff)
{
    if (wasOff)
        emptyRawRing();
}

}  // namespace

std::optional<std::string> loadDownloadFile(const char *path)
{
    platform::FileRead file = platform::readWholeFile(path ? path : "", kLargestFile);
    switch (file.error) {
    case platform::FileError::None: return std::move(file.bytes);
    case platform::FileError::CannotOpen:
    case platform::FileError::NotRegularFile: report(format("Cannot open file %s", path ? path : ""), Beep::Yes); break;
    case platform::FileError::TooLarge:
    case platform::FileError::OutOfMemory: report("Cannot allocate memory for file download", Beep::Yes); break;
    default: report("Cannot read file!", Beep::Yes); break;
    }
    return std::nullopt;
}

int downloadFile(const char *path)
{
    Link &l = link();
    NotedSwitch notify(l.notifySwitch, false);
    NotedSwitch syncWait(l.syncWait, true);
    int result = 0;
    // A file that cannot be used sends nothing, not even the command: the
    // board is not left waiting in download mode.
    if (std::optional<HexDownload> file = loadHexDownload(path)) {
        sleepPumping(kSettleMs);
        writePort("D\r", 2);
        sleepPumping(kSettleMs);
        if (file->size < 2 || sendRecords(*file, Burst::Characters512)) {
            writePort("\r", 1);
            sleepPumping(kSettleMs);
            report("File downloaded successfully", Beep::Yes);
            result = 1;
        }
    }
    emptyRawRingIf(!syncWait.noted());
    return result;
}

int downloadHexRecords(const char *path)
{
    Link &l = link();
    l.binaryMode = true;
    int result = 0;
    {
        // The acknowledges stay in RawRing from the moment a record goes out.
        NotedSwitch syncWait(l.syncWait, true);
        if (std::optional<HexDownload> file = loadHexDownload(path)) {
            sleepPumping(kSettleMs);
            if (file->size < 2 || sendRecords(*file, Burst::OneRecord)) {
                report("File downloaded successfully", Beep::Yes);
                result = 1;
            }
        }
        emptyRawRingIf(!syncWait.noted());
    }
    l.binaryMode = false;
    return result;
}

}  // namespace lunet
