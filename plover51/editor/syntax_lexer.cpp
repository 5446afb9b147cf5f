/*
 * Connects the line-by-line colouring rules to a QScintilla view. When the view asks for a range,
 * styleText widens it to whole lines, runs each through the rules, and writes all the styles back
 * in one call. The comment state at a line's end is stored in the view as that line's state, which
 * is where a later call starting further down picks it up. The colour and description functions
 * translate the same style numbers for display.
 */
#include "plover51/editor/syntax_lexer.h"
#include "plover51/editor/rgb_color.h"

#include <Qsci/qsciscintilla.h>

namespace plover51 {

ZSyntaxLexer::ZSyntaxLexer(const EditorSettings &settings, const KeywordTable &keywords, QObject *parent)
    : QsciLexerCustom(parent), settings_(settings), keywords_(keywords), rules_(settings_, keywords_)
{
}

// The order counts: the rules point at the member keywords_ and read whether it is loaded when
// they are built, so both copies must be in place first.
void ZSyntaxLexer::setRules(const EditorSettings &settings, const KeywordTable &keywords)
{
    settings_ = settings;
    keywords_ = keywords;
    rules_ = SyntaxRules(settings_, keywords_);
}

void ZSyntaxLexer::setEditorFont(const QFont &font) { font_ = font; }

QString ZSyntaxLexer::description(int style) const
{
    switch (style) {
    case DefaultStyle: return QStringLiteral("Default Text");
    case CommentStyle: return QStringLiteral("Comment");
    case QuoteStyle: return QStringLiteral("Quote");
    case SQuoteStyle: return QStringLiteral("SQuote");
    default: break;
    }
    // Keyword styles past the end of the colour table get the empty description, by which
    // QScintilla knows a style as unused.
    const int colour = KeywordColourOfStyle(style);
    if (colour >= 0 && static_cast<std::size_t>(colour) < keywords_.colours().size())
        return QStringLiteral("Keyword %1").arg(colour);
    return QString();
}

QColor ZSyntaxLexer::styleColour(int style) const
{
    switch (style) {
    case CommentStyle: return toQColor(settings_.comment);
    case QuoteStyle: return toQColor(settings_.quote);
    case SQuoteStyle: return toQColor(settings_.squote);
    default: break;
    }
    const int colour = KeywordColourOfStyle(style);
    if (colour >= 0 && static_cast<std::size_t>(colour) < keywords_.colours().size())
        return toQColor(keywords_.colours()[static_cast<std::size_t>(colour)]);
    return toQColor(settings_.defaultText);
}

QColor ZSyntaxLexer::defaultColor(int style) const { return styleColour(style); }

QColor ZSyntaxLexer::defaultPaper(int) const { return toQColor(settings_.background); }

QFont ZSyntaxLexer::defaultFont(int) const { return font_; }

void ZSyntaxLexer::styleText(int start, int end)
{
    QsciScintilla *view = editor();
    if (view == nullptr || end <= start)
        return;
    auto send = [view](unsigned int message, unsigned long w = 0, long l = 0) {
        return view->SendScintilla(message, w, l);
    };
    const long length = send(QsciScintilla::SCI_GETLENGTH);
    // The rules can only start at a line's beginning, so the range grows to whole lines. The last
    // line is found from end - 1, because end itself may already be the first position of the next
    // line.
    long line = send(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long first = send(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lastLine = send(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    long stop = send(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1));
    if (stop < 0 || stop > length)
        stop = length;
    const auto *text = reinterpret_cast<const char *>(send(QsciScintilla::SCI_GETCHARACTERPOINTER));
    if (text == nullptr || stop <= first)
        return;
    styles_.resize(static_cast<std::size_t>(stop - first));
    // The first line has no predecessor and starts outside comments. A stored value outside the
    // three known states is treated the same way, since the rules use the state as an index.
    auto state = static_cast<LineState>(
        line > 0 ? send(QsciScintilla::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)) : 0);
    if (state < OutsideComment || state > InsideComment2)
        state = OutsideComment;
    // Line ends as the editor counts them: CR LF, LF or a lone CR.
    for (long position = first; position < stop; ++line) {
        long lineEnd = position;
        while (lineEnd < stop && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        long next = lineEnd;
        if (next < stop && text[next] == '\r')
            ++next;
        if (next < stop && text[next] == '\n' && (next == lineEnd || text[lineEnd] == '\r'))
            ++next;
        std::uint8_t *styles = styles_.data() + (position - first);
        state = rules_.colourLine(std::string_view(text + position, static_cast<std::size_t>(lineEnd - position)),
                                  state, styles);
        // Line end characters are not passed to the rules; they take the comment style when the
        // comment runs on into the next line.
        std::fill(styles + (lineEnd - position), styles + (next - position),
                  state == OutsideComment ? DefaultStyle : CommentStyle);
        send(QsciScintilla::SCI_SETLINESTATE, static_cast<unsigned long>(line), state);
        position = next;
    }
    // SCI_SETSTYLINGEX writes from the position set here, so the two calls belong together.
    send(QsciScintilla::SCI_STARTSTYLING, static_cast<unsigned long>(first), 0xff);
    view->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles_.size()),
                        reinterpret_cast<const char *>(styles_.data()));
}

}  // namespace plover51
