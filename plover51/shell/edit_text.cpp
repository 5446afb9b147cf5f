#include "plover51/shell/edit_text.h"

#include <Qsci/qsciscintilla.h>

namespace plover51 {

namespace {

// Lifts the read-only state for its lifetime.
class Writable {
public:
    explicit Writable(QsciScintilla &control) : control_(control), readOnly_(control.isReadOnly())
    {
        control_.setReadOnly(false);
    }
    ~Writable() { control_.setReadOnly(readOnly_); }
    Writable(const Writable &) = delete;
    Writable &operator=(const Writable &) = delete;

private:
    QsciScintilla &control_;
    bool readOnly_;
};

QString lineBreak(const QsciScintilla &control)
{
    switch (control.eolMode()) {
    case QsciScintilla::EolWindows: return QStringLiteral("\r\n");
    case QsciScintilla::EolMac: return QStringLiteral("\r");
    case QsciScintilla::EolUnix: break;
    }
    return QStringLiteral("\n");
}

// Inserts at the caret and leaves the caret after the text.
void insertAtCaret(QsciScintilla &control, const QString &text)
{
    if (!text.isEmpty())
        control.replaceSelectedText(text);
}

}  // namespace

int AppendEditText(QsciScintilla &control, std::string_view text, bool repaint, bool toEnd)
{
    Writable writable(control);
    if (toEnd)
        control.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    // Text goes in at the caret, never over a selection.
    control.SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION,
                          control.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    const std::string eol = lineBreak(control).toStdString();
    // Runs of text and line breaks go in with one insertion each: a pane
    // fed a flood of lines must not pay an insertion, a caret move and its
    // notices for every line.
    std::string run;
    auto flush = [&] {
        insertAtCaret(control, QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size())));
        run.clear();
    };
    for (char c : text) {
        if (c == '\b') {
            flush();
            control.SendScintilla(QsciScintilla::SCI_DELETEBACK);
        } else if (c == '\r' || c == '\n') {
            run += eol;
        } else {
            run += c;
        }
    }
    flush();
    if (repaint)
        control.SendScintilla(QsciScintilla::SCI_SCROLLCARET);
    return 0;
}

int AppendOutputText(QsciScintilla &control, std::string_view text)
{
    return AppendEditText(control, text, true, true);
}

void ClearEditText(QsciScintilla &control)
{
    Writable writable(control);
    control.clear();
}

std::optional<QString> GetLineTextAt(QsciScintilla &control, int x, int y)
{
    using Q = QsciScintilla;
    const long position =
        control.SendScintilla(Q::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(x), static_cast<long>(y));
    const long line = control.SendScintilla(Q::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = control.SendScintilla(Q::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = control.SendScintilla(Q::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    control.SendScintilla(Q::SCI_SETSEL, static_cast<unsigned long>(start), end);
    if (end <= start)
        return std::nullopt;
    return control.selectedText();
}

}  // namespace plover51
