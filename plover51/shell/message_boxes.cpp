/*
 * Turns flag words and printf-style arguments into calls of the platform's box functions. The
 * variadic functions format their text first and hand it to show, which splits the flags into
 * caption, icon and buttons. The system error boxes use the text of an error code, or of errno
 * when the code is 0, so a caller passing 0 must not let another call change errno first. Nothing
 * is kept between calls.
 */
#include "plover51/shell/message_boxes.h"

#include "platform/format_text.h"
#include "platform/messages.h"

#include <cerrno>
#include <cstdarg>
#include <system_error>

namespace plover51 {

namespace {

constexpr unsigned IconMask = 0xF0;
constexpr unsigned ButtonMask = 0x0F;
constexpr std::size_t InputLimit = 256;

// The icon field is compared whole, not bit by bit: MB_ICONWARNING (0x30) contains the bits of
// both MB_ICONERROR (0x10) and MB_ICONQUESTION (0x20).
platform::IconKind iconOf(unsigned flags)
{
    switch (flags & IconMask) {
    case MB_ICONERROR: return platform::IconKind::Error;
    case MB_ICONQUESTION: return platform::IconKind::Question;
    case MB_ICONWARNING: return platform::IconKind::Warning;
    case MB_ICONINFORMATION: return platform::IconKind::Information;
    default: return platform::IconKind::None;
    }
}

// MB_ICONWARNING with MB_YESNO is 0x34; the mask leaves 0x04, hence YesNo. An unlisted value gets
// the Ok set.
platform::Buttons buttonsOf(unsigned flags)
{
    switch (flags & ButtonMask) {
    case MB_OKCANCEL: return platform::Buttons::OkCancel;
    case MB_YESNOCANCEL: return platform::Buttons::YesNoCancel;
    case MB_YESNO: return platform::Buttons::YesNo;
    case MB_RETRYCANCEL: return platform::Buttons::RetryCancel;
    default: return platform::Buttons::Ok;
    }
}

platform::Answer show(unsigned flags, const std::string &text)
{
    return platform::showMessageBox(BoxCaption(flags), text, iconOf(flags), buttonsOf(flags));
}

std::string systemText(int errorCode) { return std::generic_category().message(errorCode != 0 ? errorCode : errno); }

}  // namespace

// A question box has no caption of its own and falls to the default.
std::string BoxCaption(unsigned flags)
{
    switch (flags & IconMask) {
    case MB_ICONWARNING: return "PLOVER Warning";
    case MB_ICONERROR: return "PLOVER Error";
    case MB_ICONINFORMATION: return "PLOVER Information";
    default: return "PLOVER Message";
    }
}

platform::Answer FormatMessageBox(unsigned flags, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = platform::formatTextV(format, args);
    va_end(args);
    return show(flags, text);
}

platform::Answer FormatSystemErrorBox(unsigned flags, int errorCode) { return show(flags, systemText(errorCode)); }

platform::Answer FormatSystemErrorBox(unsigned flags, int errorCode, const char *format, ...)
{
    const std::string system = systemText(errorCode);  // before formatting can touch errno
    std::va_list args;
    va_start(args, format);
    std::string text = platform::formatTextV(format, args);
    va_end(args);
    return show(flags, text + "\r\n" + system);
}

bool PumpMessages(int /*mode*/) { return platform::pumpMessages(); }

// Edits a copy, so value is unchanged on cancel. The cut is repeated afterwards to hold the limit
// whatever length the box returns.
bool InputBox(const std::string &prompt, const std::string &title, std::string &value)
{
    std::string edited = value.substr(0, InputLimit);
    if (!platform::showInputBox(prompt, title, edited))
        return false;
    value = edited.substr(0, InputLimit);
    return true;
}

}  // namespace plover51
