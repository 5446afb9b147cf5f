#include "downloads.h"

#include "download_plan.h"
#include "session.h"

#include "lunet/lunet.h"
#include "platform/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace vantor {

namespace {

// Far beyond any hex file of 64 KB; a larger file is not read into memory.
constexpr std::size_t kLargestFile = 16u << 20;

// Marks the running download, so that a terminate request finds it. Made
// once the download holds the talk lock: one runs at a time.
class RunningDownload {
public:
    RunningDownload()
    {
        Session &s = session();
        s.terminateRequested = false;
        s.downloading = true;
    }
    ~RunningDownload() { session().downloading = false; }
    RunningDownload(const RunningDownload &) = delete;
    RunningDownload &operator=(const RunningDownload &) = delete;
    bool terminated() const { return session().terminateRequested; }
};

// The progress window as registered when the download began.
class Progress {
public:
    Progress() : window_(session().progressWindow), msg_(session().progressMsg) {}
    void post(std::size_t step, std::size_t total) const
    {
        if (msg_ != 0)
            platform::postMessage(window_, msg_, step, static_cast<std::intptr_t>(total));
    }
    int fail() const
    {
        post(0, 0);
        return 0;
    }

private:
    WindowHandle window_;
    unsigned msg_;
};

std::optional<std::string> readDownloadFile(const char *path)
{
    if (!path)
        return std::nullopt;
    platform::FileRead file = platform::readWholeFile(path, kLargestFile);
    if (!file.ok())
        return std::nullopt;
    return std::move(file.bytes);
}

// A private folder for the blocks the link sends, removed afterwards.
class BlockFile {
public:
    BlockFile()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "vantor-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()))
            folder_ = pattern;
    }
    ~BlockFile()
    {
        std::error_code error;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, error);
    }
    BlockFile(const BlockFile &) = delete;
    BlockFile &operator=(const BlockFile &) = delete;

    // The path of a file holding text; empty when it cannot be written.
    std::string hold(const std::string &text) const
    {
        if (folder_.empty())
            return {};
        const std::string path = (folder_ / "block.hex").string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        return out ? path : std::string();
    }

private:
    std::filesystem::path folder_;
};

// One line of a text download; false when its acknowledge did not come or
// the download was terminated within it.
bool sendLine(std::string_view line, int charDelay, int lineAck, const RunningDownload &run)
{
    const bool awaitAck = lineAck >= 0 && lineAck <= 127;
    const std::string_view body = awaitAck ? line.substr(0, line.size() - 1) : line;
    if (charDelay > 0) {
        for (char c : body) {
            if (run.terminated())
                return false;
            lunetSendChar(c);
            lunetSleep(static_cast<unsigned>(charDelay));
        }
    } else if (!body.empty()) {
        lunetSendByteStr(reinterpret_cast<const unsigned char *>(body.data()), static_cast<unsigned>(body.size()));
    }
    if (!awaitAck)
        return true;
    // The last character goes out with the wait already on, so that an
    // acknowledge that comes at once is not missed.
    const unsigned char last = static_cast<unsigned char>(line.back());
    const bool acknowledged = lunetSendBinStrAndWaitForChar(&last, 1, static_cast<char>(lineAck),
                                                            lineTimeoutMs(line.size(), lunetGetBaudRate())) == 1;
    if (acknowledged && charDelay > 0)
        lunetSleep(static_cast<unsigned>(charDelay));
    return acknowledged;
}

}  // namespace

int downloadHex(const char *path, DownloadTarget target)
{
    const Progress progress;
    const std::uint8_t args[] = {static_cast<std::uint8_t>(target)};
    Talk talk(session().talk, exchangeTime(Command::PrepareDownload));
    if (!talk)
        return progress.fail();
    const RunningDownload run;
    const std::optional<std::string> text = readDownloadFile(path);
    if (!text)
        return progress.fail();
    // Data beyond the board's 64 KB refuse the file before anything is sent.
    const BoardHex board = boardRecords(*text);
    if (board.lineBeyond != 0)
        return progress.fail();
    const std::vector<HexBlock> blocks = planHexBlocks(board.text);
    std::size_t total = 0;
    for (const HexBlock &block : blocks)
        total += block.records;
    total = std::max<std::size_t>(total, 1);

    if (!exchange(Command::PrepareDownload, args))
        return progress.fail();
    const BlockFile file;
    progress.post(0, total);
    std::size_t done = 0;
    for (const HexBlock &block : blocks) {
        if (run.terminated())
            return progress.fail();
        const std::string blockPath = file.hold(block.text);
        if (blockPath.empty() || lunetDownload(blockPath.c_str()) != 1)
            return progress.fail();
        done += block.records;
        if (done < total)
            progress.post(done, total);
    }
    progress.post(total, total);
    return 1;
}

int downloadText(const char *path, int lineDelay, int charDelay, int lineAck)
{
    const Progress progress;
    Talk talk(session().talk, exchangeTime(Command::Status));
    if (!talk)
        return progress.fail();
    const RunningDownload run;
    const std::optional<std::string> text = readDownloadFile(path);
    // The board must be there: a text without acknowledges would otherwise
    // go nowhere and still be reported as sent.
    if (!text || !exchange(Command::Status, {}))
        return progress.fail();
    const std::vector<std::string_view> lines = splitLines(*text);
    const std::size_t total = std::max<std::size_t>(lines.size(), 1);
    progress.post(0, total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (run.terminated() || !sendLine(lines[i], charDelay, lineAck, run))
            return progress.fail();
        if (lineDelay > 0)
            lunetSleep(static_cast<unsigned>(lineDelay));
        if (i + 1 < total)
            progress.post(i + 1, total);
    }
    progress.post(total, total);
    return 1;
}

void terminateDownload()
{
    Session &s = session();
    if (s.downloading)
        s.terminateRequested = true;
}

}  // namespace vantor
