/*
 * Turns incoming bytes into edits at the end of a read-only Scintilla pane and passes typed keys
 * on without inserting them. Monitor bytes arrive through onMessage, which drains the library in
 * chunks into AppendReceived; there line_ decides how much of the last line stays and what text
 * follows it. The pane and line_ describe the same last line and have to change together, which is
 * why Clear empties both. Font and colours are held in members, applied through applyLook and
 * written to the profile by the destructor.
 */
#include "plover51/board/tty_terminal.h"

#include "interfaces/vantor/vantor.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"
#include "plover51/board/terminal_text.h"
#include "plover51/board/tty_connection.h"

#include <QKeyEvent>

namespace plover51 {

namespace {

const QString TerminalSection = QString::fromLatin1(TtySettingsSection);
constexpr int DefaultTextColour = 65280;  // green, as 0x00BBGGRR
constexpr int DefaultBackgroundColour = 0;

// The lowest byte is red: 65280 is 0x00FF00, so red is 0, green 255 and blue 0.
QColor fromColourRef(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

int toColourRef(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QFont defaultFont()
{
    QFont font(QStringLiteral("Courier"), 10, QFont::Bold);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Before the application or its frame exists, or after it has gone, this yields NoWindow.
platform::WindowHandle mainWindow()
{
    CPLOVERApp *app = ThePloverApp();
    return app != nullptr && app->mainFrame() != nullptr ? app->mainFrame()->handle() : platform::NoWindow;
}

}  // namespace

ZTTYTerminal::ZTTYTerminal(QWidget *parent) : ZOutputEdit(TtyTerminalId, parent)
{
    const std::string stored = GetProfileString(TerminalSection, QStringLiteral("font"), {});
    // The default font stands in both when nothing is stored and when the stored text cannot be
    // parsed.
    if (stored.empty() || !font_.fromString(QString::fromStdString(stored)))
        font_ = defaultFont();
    text_ = fromColourRef(GetProfileInt(TerminalSection, QStringLiteral("font color"), DefaultTextColour));
    background_ =
        fromColourRef(GetProfileInt(TerminalSection, QStringLiteral("background color"), DefaultBackgroundColour));
    // The terminal keeps its own look, not the output panes' colouring.
    setLexer(nullptr);
    applyLook();
}

// Choices made during the session stay in the members until this point; the setters do not write
// the profile.
ZTTYTerminal::~ZTTYTerminal()
{
    WriteProfileString(TerminalSection, QStringLiteral("font"), font_.toString().toStdString());
    WriteProfileInt(TerminalSection, QStringLiteral("font color"), toColourRef(text_));
    WriteProfileInt(TerminalSection, QStringLiteral("background color"), toColourRef(background_));
}

// QScintilla ignores these default font and colour calls while a lexer is set, so the constructor
// removes the lexer first.
void ZTTYTerminal::applyLook()
{
    setFont(font_);
    setColor(text_);
    setPaper(background_);
    setCaretForegroundColor(text_);
    update();
}

void ZTTYTerminal::SetFontAndColour(const QFont &font, const QColor &text)
{
    font_ = font;
    text_ = text;
    applyLook();
}

void ZTTYTerminal::SetBackgroundColour(const QColor &background)
{
    background_ = background;
    applyLook();
}

// Receive answers with a number of characters to keep on the last line and the text that replaces
// the rest. If that line starts at position 100, holds "abcde" in ASCII and keep is 3, positions
// 103 to the end are replaced by the new text.
void ZTTYTerminal::AppendReceived(std::string_view bytes, std::size_t droppedBefore)
{
    // Bytes the chip sent faster than the pane took them: a line of their
    // own says how many are missing.
    std::string noted;
    if (droppedBefore > 0) {
        noted = "\r\n[" + std::to_string(droppedBefore) + " bytes not shown]\r\n";
        noted.append(bytes);
        // The view now points into noted, which is declared outside this block so that it lives
        // until Receive has read it.
        bytes = noted;
    }
    const TerminalLine::Change change = line_.Receive(bytes);
    const auto length = static_cast<long>(SendScintilla(SCI_GETLENGTH));
    const auto lastLine = static_cast<unsigned long>(SendScintilla(SCI_GETLINECOUNT) - 1);
    const auto lineStart = static_cast<unsigned long>(SendScintilla(SCI_POSITIONFROMLINE, lastLine));
    // Characters, not bytes: a Latin-1 character from 0x80 takes two.
    long from = static_cast<long>(SendScintilla(SCI_POSITIONRELATIVE, lineStart, static_cast<long>(change.keep)));
    // Scintilla answers 0 for a position outside the document; the text is then appended at the
    // end instead of replacing everything.
    if (from <= 0 && change.keep > 0)
        from = length;
    if (from == length && change.text.empty())
        return;
    QString text = QString::fromUtf8(change.text.data(), static_cast<qsizetype>(change.text.size()));
    if (eolMode() == EolWindows)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    else if (eolMode() == EolMac)
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const bool readOnly = isReadOnly();
    // Scintilla refuses edits to a read-only document, even those made by the program. The earlier
    // state is put back once the text is in and trimmed.
    setReadOnly(false);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), length);
    replaceSelectedText(text);
    // A program that sends without end must not fill the memory: as a
    // terminal's scrollback, the pane keeps the last part of what came,
    // from a line's start.
    const long kept = SendScintilla(SCI_GETLENGTH);
    if (kept > MaxKeptBytes) {
        // Cutting to about half the limit leaves room, so the trim does not run at each append.
        // With 262200 bytes kept, cutFrom is 131128 and the cut moves back to the start of that
        // line. If the line is so long that its start lies at 56 or before, too much would remain,
        // and the cut falls inside the line.
        const long cutFrom = kept - MaxKeptBytes / 2;
        const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(cutFrom));
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long cut = start > kept - MaxKeptBytes ? start : cutFrom;
        SendScintilla(SCI_DELETERANGE, 0UL, cut);
    }
    setReadOnly(readOnly);
    SendScintilla(SCI_SCROLLCARET);
}

void ZTTYTerminal::Clear()
{
    line_.Clear();
    ZOutputEdit::Clear();
}

void ZTTYTerminal::OnChar(char ch) { TypeCharacter(ch, mainWindow()); }

// Ctrl with a letter is handled first and sent as its control character. Other keys with text go
// out character by character, and those from 0x100 up are dropped because they do not fit in a
// byte.
void ZTTYTerminal::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<char> control = CtrlLetter(event->key(), event->modifiers() & Qt::ControlModifier)) {
        OnChar(*control);
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.isEmpty()) {
        ZOutputEdit::keyPressEvent(event);  // the caret keys still scroll
        return;
    }
    for (QChar c : typed)
        if (c.unicode() < 0x100)
            OnChar(static_cast<char>(c.unicode()));
    event->accept();
}

// Returns 1 for a message handled here and 0 for one left alone.
std::intptr_t ZTTYTerminal::onMessage(const platform::Message &message)
{
    switch (message.id) {
    case WM_MONITOR_CHARS: {
        char text[256];
        int more = 0;
        int n = 0;
        do {
            n = VantorGetChars(text, sizeof text, &more);
            if (n > 0)
                AppendReceived(std::string_view(text, static_cast<std::size_t>(n)));
        } while (more && n > 0);
        return 1;
    }
    // The stop notice reaches this window but concerns the frame, so it is posted on with its
    // parameters unchanged.
    case WM_TARGET_STOPPED:
        platform::postMessage(mainWindow(), WM_TARGET_STOPPED, message.wParam, message.lParam);
        return 1;
    default: return 0;
    }
}

}  // namespace plover51
