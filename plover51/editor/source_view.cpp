/*
 * Shows a document's shared text in an editor widget and links it to the rest of the IDE. The
 * constructor takes on the buffer, sets up the margins and the lexer, applies the editor settings
 * once and then connects the signals that apply them again. Caret moves are sent to the main
 * frame, and selection changes ask it to update its commands. The document may go before the view
 * does, so most handlers test the pointer first.
 */
#include "plover51/editor/source_view.h"

#include "plover51/editor/editor_access.h"
#include "plover51/editor/line_jump.h"
#include "plover51/editor/rgb_color.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/syntax_lexer.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/ide_help.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>

namespace plover51 {

namespace {

// The rounded marks share one margin column; the execution arrow has the
// next one to itself.
constexpr int MarkerMargin = 1;
constexpr int ExecutionMargin = 2;

// The image of one mark in a margin cell as wide and as high as the line,
// drawn whole inside it.
QImage markerImage(MarkerFlag flag, int s)
{
    // The geometry is asked for a line whose top is 0 and whose height is s, so its coordinates
    // are already those of the image.
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(toQColor(MarkerColour(flag)));
    // Outlines on pixel centres, so the pen stays inside the cell.
    painter.translate(0.5, 0.5);
    if (flag == ExecutionFlag) {
        QPolygon arrow;
        for (const MarkerPoint &p : ExecutionArrow(0, s, s))
            arrow << QPoint(p.x, p.y);
        painter.drawPolygon(arrow);
    } else {
        // The painter wants corner radii, so the ellipse's width and height are halved.
        const MarkerRoundRect r = MarkerRect(flag, 0, s, s);
        painter.drawRoundedRect(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), r.ellipseWidth / 2.0,
                                r.ellipseHeight / 2.0);
    }
    return image;
}

// Sets one bit for each marker number, as margin masks need: numbers 1 and 3 give 2 + 8 = 10.
unsigned maskOf(std::initializer_list<MarkerFlag> flags)
{
    unsigned mask = 0;
    for (MarkerFlag flag : flags)
        mask |= 1u << MarkerNumber(flag);
    return mask;
}

}  // namespace

QFont EditorSettingsFont(const EditorSettings &settings)
{
    const QString family = QString::fromStdString(settings.fontName);
    QFont font(family);
    // A face the system lacks falls back to its fixed-pitch font.
    if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Size and weight come from stored settings, and QFont takes neither a size of 0 nor a weight
    // outside 1 to 1000. A stored size of 0 becomes 1.
    font.setPointSize(std::clamp(settings.fontSize, 1, 200));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(settings.fontWeight, 1, 1000)));
    font.setItalic(settings.fontItalic != 0);
    font.setStyleHint(QFont::Monospace);
    return font;
}

ZSourceView::ZSourceView(ZSourceDoc &document, QWidget *parent) : QsciScintilla(parent), document_(&document)
{
    // Taking on the buffer's text resets its line-end mode to the view's.
    const EolMode lineEnds = document.buffer().eolMode();
    setDocument(document.buffer().document());
    setEolMode(lineEnds);
    // One byte is one character here, which the Latin-1 conversion in WordAtCaret relies on.
    setUtf8(false);
    setMarginWidth(0, 0);
    for (const int margin : {MarkerMargin, ExecutionMargin}) {
        setMarginType(margin, SymbolMargin);
        setMarginSensitivity(margin, false);
    }
    // Each margin shows just the markers in its mask, which keeps the execution arrow apart from
    // the other marks.
    setMarginMarkerMask(MarkerMargin,
                        static_cast<int>(maskOf({FindFlag, BuildErrorFlag, BreakpointFlag, BookmarkFlag})));
    setMarginMarkerMask(ExecutionMargin, static_cast<int>(maskOf({ExecutionFlag})));
    setWrapMode(WrapNone);
    // The horizontal scroll bar follows the longest line shown.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // Tracking only widens the scroll range, so it has to start from the smallest width.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);

    lexer_ = new ZSyntaxLexer(document.settings(), document.keywords(), this);
    ApplyFontSettings();

    connect(&document, &platform::Document::changed, this, &ZSourceView::onDocumentChanged);
    connect(&document, &ZSourceDoc::settingsApplied, this, [this] { ApplyFontSettings(); });
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { onCaretMoved(); });
    connect(this, &QsciScintilla::selectionChanged, this, [] {
        if (CPLOVERApp *app = ThePloverApp(); app != nullptr && app->mainFrame() != nullptr)
            app->mainFrame()->commands().requestUpdate();
    });
}

ZSourceView::~ZSourceView() = default;

void ZSourceView::ApplyFontSettings()
{
    if (!document_)
        return;
    const EditorSettings &settings = document_->settings();
    const QFont font = EditorSettingsFont(settings);
    // The lexer gets its rules and font before it is set on the view, since setting it copies its
    // styles into the editor.
    lexer_->setRules(settings, document_->keywords());
    lexer_->setEditorFont(font);
    setFont(font);
    // Setting the lexer again applies its styles anew.
    if (lexer() == lexer_)
        setLexer(nullptr);
    setLexer(lexer_);
    setPaper(toQColor(settings.background));
    setColor(toQColor(settings.defaultText));
    setCaretForegroundColor(toQColor(settings.defaultText));
    setTabWidth(settings.tabSize);
    setWhitespaceVisibility(settings.showTabs != 0 ? WsVisible : WsInvisible);
    setAutoIndent(settings.autoIndent != 0);
    // The message replaces the whole set, so letters, digits and "_" are passed along with the
    // extras. With "#" as an extra, "#include" counts as one word for WordAtCaret.
    const std::string wordChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_" + settings.extraWordChars;
    SendScintilla(SCI_SETWORDCHARS, 0UL, wordChars.c_str());
    // Measured once the new font is in place; the margins and marker images are then made to this
    // height.
    markerSize_ = static_cast<int>(SendScintilla(SCI_TEXTHEIGHT, 0));
    defineMarkers();
    restyle();
}

void ZSourceView::restyle()
{
    // The text is styled again as it comes into view, not all at once.
    SendScintilla(SCI_COLOURISE, 0UL, 0L);
    viewport()->update();
}

void ZSourceView::defineMarkers()
{
    setMarginWidth(MarkerMargin, markerSize_);
    setMarginWidth(ExecutionMargin, markerSize_);
    for (MarkerFlag flag : MarkerDrawOrder)
        markerDefine(markerImage(flag, markerSize_), MarkerNumber(flag));
}

// Other hints need nothing here, as text changes reach the view through the shared buffer. After a
// reload the line ends may differ, so the mode is taken from the buffer again, as in the
// constructor.
void ZSourceView::onDocumentChanged(QObject *, int hint)
{
    if (hint == HintOptionsChanged)
        ApplyFontSettings();
    else if (hint == HintReloaded && document_) {
        setEolMode(document_->buffer().eolMode());
        restyle();
    }
}

void ZSourceView::onCaretMoved()
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    // The column on screen, where a tab counts as the columns it spans; index would count it as
    // one character. The line is sent counting from 1, the column from 0.
    const long column = SendScintilla(SCI_GETCOLUMN, SendScintilla(SCI_GETCURRENTPOS));
    platform::sendMessage(MainFrameHandle(), WM_CARET_POSITION, static_cast<std::uintptr_t>(line + 1), column);
}

void ZSourceView::ShowMarkedLine(int line)
{
    const int first = firstVisibleLine();
    const int shown = static_cast<int>(SendScintilla(SCI_LINESONSCREEN));
    if (line - 1 < first || line - 1 >= first + shown)
        setFirstVisibleLine(std::max(0, line - 1 - shown / 2));
    setCursorPosition(line - 1, 0);
}

void ZSourceView::OnJumpToLine()
{
    std::string text;
    if (!InputBox("Line No:", "Jump", text))
        return;
    const std::optional<int> line = ParseJumpLine(text);
    if (!line || !document_)
        return;
    // A number past the end goes to the last line: 900 in a document of 50 lines jumps to 50.
    const int target = std::min(*line, document_->lineCount());
    setCursorPosition(target - 1, 0);
    ensureLineVisible(target - 1);
}

// Searches both ways from the caret over word characters alone, so a caret just behind a word
// still finds it. In "foo bar" with the caret at 3, start is 0 and end is 3.
QString ZSourceView::WordAtCaret() const
{
    const long position = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, position, true);
    const long end = SendScintilla(SCI_WORDENDPOSITION, position, true);
    if (end <= start)
        return QString();
    // One byte more than the word, because the editor writes a closing zero; chop() takes it off
    // again.
    QByteArray bytes(end - start + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    return QString::fromLatin1(bytes);
}

void ZSourceView::OnKeywordHelp()
{
    // Drops the selection without moving the caret, so the word looked up is the one at the caret.
    SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETCURRENTPOS));
    const QString word = WordAtCaret().left(510);
    if (word.isEmpty())
        ShowHelpTopics();
    else
        ShowKeywordHelp(word);
}

void ZSourceView::OnReadOnly()
{
    // Toggles the document's state rather than the view's, so every view of the text follows.
    if (document_)
        document_->setReadOnly(!document_->isReadOnly());
}

// False while a mouse button is held, so Copy and Cut wait until the drag is over;
// mouseReleaseEvent then asks for the update.
bool ZSourceView::CanCopy() const { return hasSelectedText() && !mouseSelecting_; }

bool ZSourceView::CanCut() const { return !isReadOnly() && CanCopy(); }

void ZSourceView::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    // The caret pane shows the active view's caret, which has not moved.
    onCaretMoved();
}

void ZSourceView::keyPressEvent(QKeyEvent *event)
{
    // Alt with a letter belongs to the menus, whether one has the letter
    // or not; only AltGr (Ctrl+Alt on some keyboards) composes characters.
    const Qt::KeyboardModifiers held = event->modifiers();
    // Alt+F is ignored and goes on to the parent, while Alt with an arrow key has no text and
    // still reaches the editor.
    if ((held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !event->text().isEmpty() &&
        event->text().at(0).isPrint()) {
        event->ignore();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void ZSourceView::mousePressEvent(QMouseEvent *event)
{
    // Set before the base class handles the press, so a selection change it signals already finds
    // the flag on.
    mouseSelecting_ = true;
    QsciScintilla::mousePressEvent(event);
}

void ZSourceView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class finishes the selection first. The update is asked for by hand, since the
    // signals sent during the drag found CanCopy false.
    QsciScintilla::mouseReleaseEvent(event);
    mouseSelecting_ = false;
    if (CPLOVERApp *app = ThePloverApp(); app != nullptr && app->mainFrame() != nullptr)
        app->mainFrame()->commands().requestUpdate();
}

void ZSourceView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (menu == nullptr)
        return;
    menu->addSeparator();
    QAction *help = menu->addAction(QStringLiteral("Keyword Help"), this, &ZSourceView::OnKeywordHelp);
    // The entries carry their command numbers as object names, by which they can be found.
    help->setObjectName(QString::number(cmd::KeywordHelp));
    QAction *readOnly = menu->addAction(QStringLiteral("Read-Only"), this, &ZSourceView::OnReadOnly);
    readOnly->setObjectName(QString::number(cmd::ReadOnly));
    readOnly->setCheckable(true);
    readOnly->setChecked(isReadOnly());
    // A document shown with cut lines must stay read-only, so the entry cannot be switched then.
    readOnly->setEnabled(!document_ || !document_->ShowsCutLines());
    QAction *close = menu->addAction(QStringLiteral("Close Window and File"), this, [] {
        if (CPLOVERApp *app = ThePloverApp(); app != nullptr && app->mainFrame() != nullptr)
            app->mainFrame()->commands().execute(cmd::FileClose);
    });
    close->setObjectName(QString::number(cmd::FileClose));
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Null also when the active child view is of another kind, so callers must test the result.
ZSourceView *ActiveSourceView()
{
    CPLOVERApp *app = ThePloverApp();
    if (app == nullptr || app->mainFrame() == nullptr || app->mainFrame()->mdiArea() == nullptr)
        return nullptr;
    return qobject_cast<ZSourceView *>(GetActiveChildView(*app->mainFrame()->mdiArea()));
}

}  // namespace plover51
