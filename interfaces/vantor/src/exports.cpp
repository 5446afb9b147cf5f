// The exported calls: argument checks and the command each one sends; the
// exchange and the downloads do the work.

#include "interfaces/vantor/vantor.h"

#include "downloads.h"
#include "session.h"

#include "lunet/lunet.h"
#include "platform/export_guard.h"

#include <cstring>
#include <limits>

using namespace vantor;

namespace {

// Gives 1 only when the board answered with status Done; a busy talk lock, no connection, no
// registered terminal window, a timeout or another status all give 0.
int simple(Command command) { return talkOnce(command, {}) ? 1 : 0; }

int atAddress(Command command, unsigned address)
{
    // Only two address bytes go out, high byte first (1234H as 12, 34); without this test 10000H
    // would be sent as 0000H.
    if (address > 0xFFFF)
        return 0;
    const std::uint8_t args[] = {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
    return talkOnce(command, args) ? 1 : 0;
}

// buf needs room for 256 bytes and is left untouched on failure. The page has to fit its single
// argument byte.
int readPage(Command command, Context context, int page, unsigned char *buf)
{
    if (!buf || page < 0 || page > 0xFF)
        return 0;
    const std::uint8_t args[] = {static_cast<std::uint8_t>(context), static_cast<std::uint8_t>(page)};
    const auto reply = talkOnce(command, args);
    if (!reply)
        return 0;
    // exchange accepts a Done reply only with exactly replyBytes(command) data bytes, which is
    // kPageSize for both page reads; a command with a shorter reply must not be passed here.
    std::memcpy(buf, reply->data(), kPageSize);
    return 1;
}

int writeXDataPage(Context context, int page, const unsigned char *buf)
{
    if (!buf || page < 0 || page > 0xFF)
        return 0;
    // These are the 258 argument bytes that argumentBytes gives for WriteXDataPage: context, page,
    // then the data.
    std::uint8_t args[2 + kPageSize] = {static_cast<std::uint8_t>(context), static_cast<std::uint8_t>(page)};
    std::memcpy(args + 2, buf, kPageSize);
    return talkOnce(Command::WriteXDataPage, args) ? 1 : 0;
}

// Writes 384 bytes to image, and only after a complete reply; on failure image keeps its contents.
int readCore(Context context, unsigned char *image)
{
    if (!image)
        return 0;
    const std::uint8_t args[] = {static_cast<std::uint8_t>(context)};
    const auto reply = talkOnce(Command::ReadCore, args);
    if (!reply)
        return 0;
    std::memcpy(image, reply->data(), kCoreImageSize);
    return 1;
}

// The image goes out whole, so a caller that wants to change one value must fill in all the others
// too, for example from readCore.
int writeCore(Context context, const unsigned char *image)
{
    if (!image)
        return 0;
    std::uint8_t args[1 + kCoreImageSize] = {static_cast<std::uint8_t>(context)};
    std::memcpy(args + 1, image, kCoreImageSize);
    return talkOnce(Command::WriteCore, args) ? 1 : 0;
}

}  // namespace

extern "C" {

// --- Binding and notifications ---------------------------------------------

int VantorBegin(platform::WindowHandle bar)
{
    session().bar = bar;
    return 1;
}

int VantorShow(int show)
{
    session().shown = show;
    return 1;
}

int VantorRegisterLunetNotify(platform::WindowHandle window, unsigned int charsMsg, unsigned int stopMsg)
{
    return platform::guardExport(0, [&] {
        // The link keeps window handles in 32 bits; a wider one would reach a
        // different window.
        if (window > std::numeric_limits<unsigned int>::max())
            return 0;
        // The session is filled in before the link is told, so a stop report taken right after
        // registration finds its window and message. exchange refuses to send while terminal is 0,
        // so commands fail until this call has been made.
        Session &s = session();
        s.terminal = window;
        s.charsMsg = charsMsg;
        s.stopMsg = stopMsg;
        // Frames are announced with the characters message too: the terminal
        // then calls VantorGetChars, which passes a stop report on.
        const auto handle = static_cast<unsigned int>(window);
        lunetSetCharNotifyMsg(charsMsg);
        lunetSetHexMsgNotifyMsg(charsMsg);
        lunetRegisterCharNotifyWindow(handle);
        lunetRegisterHexMsgNotifyWindow(handle);
        return 1;
    });
}

int VantorGetChars(char *buf, int size, int *more)
{
    // Returns the number of characters copied. With size 100 and 250 characters waiting it copies
    // 100, sets more to 1 and writes no terminator; a '\0' is added only when fewer than size were
    // copied. A null buf or a size of 0 still lets stop reports through.
    return platform::guardExport(0, [&] { return takeChars(buf, size, more); });
}

int VantorRegisterDownloadNotify(platform::WindowHandle window, unsigned int msg)
{
    // A download copies these two values when it begins, so a change made during one takes effect
    // with the next. A msg of 0 turns progress posts off.
    return platform::guardExport(0, [&] {
        Session &s = session();
        s.progressWindow = window;
        s.progressMsg = msg;
        return 1;
    });
}

// --- Downloads ---------------------------------------------------------------

int VantorDownload(const char *path)
{
    // The talk lock is held for the whole download, so commands from other threads wait for it no
    // longer than their own exchange time and then return 0.
    return platform::guardExport(0, [&] { return downloadHex(path, DownloadTarget::CodeMemory); });
}

int VantorBurnMallowEEPROM(const char *path)
{
    // Differs from VantorDownload only in the target byte sent with PrepareDownload.
    return platform::guardExport(0, [&] { return downloadHex(path, DownloadTarget::Eeprom); });
}

int VantorDownloadAscii(const char *path, int lineDelay, int charDelay, int lineAck)
{
    // A lineAck from 0 to 127 is the character awaited after each line; any other value, such as
    // -1, sends without waiting. Delays of 0 or less are skipped.
    return platform::guardExport(0, [&] { return downloadText(path, lineDelay, charDelay, lineAck); });
}

void VantorTerminateDownload(void)
{
    // Takes no talk lock, since the running download holds it. It only sets a flag and returns at
    // once; the download sees it before its next block or line, or before the next character when
    // a character delay is set.
    platform::guardVoidExport([&] { terminateDownload(); });
}

// --- Running, stepping and the breakpoint ------------------------------------

int VantorHostMode(void)
{
    return platform::guardExport(0, [&] { return simple(Command::HostMode); });
}
int VantorRun(unsigned int entry)
{
    return platform::guardExport(0, [&] { return atAddress(Command::Run, entry); });
}
int VantorBpContinue(void)
{
    // Whether the program is stopped is not checked here: the board decides, and its NotStopped
    // status comes back as 0, just like no answer.
    return platform::guardExport(0, [&] { return simple(Command::Continue); });
}
int VantorBpSingleStep(void)
{
    return platform::guardExport(0, [&] { return simple(Command::SingleStep); });
}
int VantorBpNewBP(unsigned int address)
{
    return platform::guardExport(0, [&] { return atAddress(Command::NewBreakpoint, address); });
}
int VantorSetBP(unsigned int address)
{
    return platform::guardExport(0, [&] { return atAddress(Command::SetBreakpoint, address); });
}
int VantorClearBP(void)
{
    return platform::guardExport(0, [&] { return simple(Command::ClearBreakpoint); });
}
int VantorBpProgramReset(void)
{
    return platform::guardExport(0, [&] { return simple(Command::BreakpointReset); });
}
int VantorProgramReset(void)
{
    return platform::guardExport(0, [&] { return simple(Command::ProgramReset); });
}

// --- Memory ------------------------------------------------------------------

int VantorMonReadCodeMemPage(int page, unsigned char *buf)
{
    // The Mon and Bp memory calls send the same commands; only the context byte differs, 0 for
    // Monitor and 1 for Program.
    return platform::guardExport(0, [&] { return readPage(Command::ReadCodePage, Context::Monitor, page, buf); });
}

int VantorMonReadXDataMemPage(int page, unsigned char *buf)
{
    return platform::guardExport(0, [&] { return readPage(Command::ReadXDataPage, Context::Monitor, page, buf); });
}

int VantorMonWriteXDataMemPage(int page, const unsigned char *buf)
{
    return platform::guardExport(0, [&] { return writeXDataPage(Context::Monitor, page, buf); });
}

int VantorMonReadCore(unsigned char *image)
{
    return platform::guardExport(0, [&] { return readCore(Context::Monitor, image); });
}
int VantorMonWriteCore(const unsigned char *image)
{
    return platform::guardExport(0, [&] { return writeCore(Context::Monitor, image); });
}

int VantorBpReadCodeMemPage(int page, unsigned char *buf)
{
    return platform::guardExport(0, [&] { return readPage(Command::ReadCodePage, Context::Program, page, buf); });
}

int VantorBpReadXDataMemPage(int page, unsigned char *buf)
{
    return platform::guardExport(0, [&] { return readPage(Command::ReadXDataPage, Context::Program, page, buf); });
}

int VantorBpWriteXDataMemPage(int page, const unsigned char *buf)
{
    return platform::guardExport(0, [&] { return writeXDataPage(Context::Program, page, buf); });
}

int VantorBpReadCore(unsigned char *image)
{
    return platform::guardExport(0, [&] { return readCore(Context::Program, image); });
}
int VantorBpWriteCore(const unsigned char *image)
{
    return platform::guardExport(0, [&] { return writeCore(Context::Program, image); });
}

}  // extern "C"
