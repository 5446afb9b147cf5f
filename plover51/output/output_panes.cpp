/*
 * Shows text on two tabbed, read-only Scintilla panes and turns double-clicks on their lines into
 * requests to go to a source line. Each pane registers with the Qt message router, and a
 * queued-output message makes the Build pane drain three toolchain queues in turn and append what
 * they held. A double-click passes through the shared base class, which fetches the line's text
 * and hands it to a virtual method. The Build pane parses it, keeps the entry and posts a message
 * to a chosen window; the Find pane calls a function set from outside.
 */
#include "plover51/output/output_panes.h"

#include "interfaces/paskomf51/paskomf51.h"
#include "platform/qt/message_router.h"
#include "plover51/editor/editor_access.h"
#include "plover51/editor/editor_profile.h"
#include "plover51/editor/keyword_table.h"
#include "plover51/editor/rgb_color.h"
#include "plover51/editor/source_view.h"
#include "plover51/editor/syntax_lexer.h"
#include "plover51/output/output_drain.h"
#include "plover51/shell/edit_text.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "toolchain/tovan51v2/tovan51v2.h"
#include "toolchain/trellis51/trellis51.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace plover51 {

namespace {

constexpr int BuildPaneId = 32818;
constexpr int FindPaneId = 32819;
constexpr int TabWindowId = 0xE900;

// Looked up at each call, so a pane made before the main frame still finds it later; NoWindow
// while there is no application or frame.
platform::WindowHandle mainWindow()
{
    CPLOVERApp *app = ThePloverApp();
    return app != nullptr && app->mainFrame() != nullptr ? app->mainFrame()->handle() : platform::NoWindow;
}

}  // namespace

// --- ZOutputEdit ---------------------------------------------------------------

ZOutputEdit::ZOutputEdit(int id, QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QString::number(id));
    const EditorSettings settings = ReadEditorSettings(EditorSection::Default);
    const std::string keywordFile =
        ResolveKeywordFile(settings.keywords, InstallDirectory(), QCoreApplication::applicationDirPath().toStdString());
    // The lexer is a child of the pane, so Qt deletes it along with the pane.
    lexer_ = new ZSyntaxLexer(settings, KeywordTable::load(keywordFile, settings.keyword, settings.caseSensitive != 0),
                              this);
    const QFont font = EditorSettingsFont(settings);
    lexer_->setEditorFont(font);
    setFont(font);
    setLexer(lexer_);
    setPaper(toQColor(settings.background));
    setColor(toQColor(settings.defaultText));
    setTabWidth(settings.tabSize);
    // QScintilla's margins 0 and 1 are for line numbers and symbols; zero width hides both.
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setWrapMode(WrapNone);
    setFrameShape(QFrame::NoFrame);
    // Without margins the text would touch the pane's left edge.
    SendScintilla(SCI_SETMARGINLEFT, 0, 4);
    // Scintilla starts with a fixed scroll width of 2000 pixels, which would give short lines a
    // scroll bar. Starting at 1 with tracking on lets the range grow to the widest line displayed.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // Scintilla's read-only flag refuses changes made by the program as well as typing, so text
    // goes in and out through AppendOutputText and ClearEditText, not plain insert calls.
    setReadOnly(true);
    // Only the program writes here: no undo to keep, whatever the amount.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);

    // Appending moves this caret too. Without the focus test, build output would replace the
    // editor's position in the status bar. Line and column count from 0.
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int line, int column) {
        if (hasFocus())
            platform::sendMessage(mainWindow(), WM_CARET_POSITION, static_cast<std::uintptr_t>(line), column);
    });
    // The function calls the virtual onMessage, so after construction a message reaches the
    // derived pane's override although the registration is made here. Without a Qt router the
    // handle stays NoWindow.
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        handle_ = router->registerWindow(this, [this](const platform::Message &m) { return onMessage(m); });
}

// The registered function holds this pane's pointer, so the registration must end before the pane
// is gone.
ZOutputEdit::~ZOutputEdit()
{
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        if (handle_ != platform::NoWindow)
            router->unregisterWindow(handle_);
}

void ZOutputEdit::AppendText(std::string_view text)
{
    // The pane's own caret goes to the end; other windows keep theirs.
    AppendOutputText(*this, text);
}

void ZOutputEdit::AppendChar(char ch) { AppendText(std::string_view(&ch, 1)); }

void ZOutputEdit::Clear() { ClearEditText(*this); }

void ZOutputEdit::addClearWindow(QMenu &menu)
{
    menu.addSeparator();
    QAction *clear = menu.addAction(QStringLiteral("Clear Window"), this, &ZOutputEdit::Clear);
    clear->setObjectName(QString::number(cmd::ClearWindow));
}

void ZOutputEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns this menu. exec() returns once the menu is closed, so it can be deleted
    // right after.
    QMenu *menu = createStandardContextMenu();
    addClearWindow(*menu);
    menu->exec(event->globalPos());
    delete menu;
}

// The base class's handler is not called, so Scintilla's own word selection does not take place.
// Where no line is found, nothing is reported.
void ZOutputEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (const std::optional<QString> line = GetLineTextAt(*this, at.x(), at.y()))
        OnLineDoubleClicked(*line);
    event->accept();  // the double-click is not passed on
}

// --- BuildWnd ------------------------------------------------------------------

BuildWnd::BuildWnd(QWidget *parent) : ZOutputEdit(BuildPaneId, parent) {}

// NoWindow or message 0 switches the notice off; double-clicked entries are still kept.
void BuildWnd::SetBuildPaneNotify(platform::WindowHandle window, unsigned message)
{
    notify_ = window;
    notifyMessage_ = message;
}

void BuildWnd::OnLineDoubleClicked(const QString &line)
{
    const std::optional<BuildPaneEntry> entry = ParseBuildPaneLine(line.toStdString());
    if (!entry)
        return;
    // Stored before posting, because the message carries no file name: its receiver reads
    // lastEntry(). A line that is no entry leaves the former one in place.
    entry_ = *entry;
    if (notify_ != platform::NoWindow && notifyMessage_ != 0) {
        int caretLine = 0;
        int caretColumn = 0;
        getCursorPosition(&caretLine, &caretColumn);
        // The number sent is the row in this pane, counted from 0, not the source line, which is
        // in the entry.
        platform::postMessage(notify_, notifyMessage_, static_cast<std::uintptr_t>(caretLine), 0);
    }
}

std::intptr_t BuildWnd::onMessage(const platform::Message &message)
{
    if (message.id != WM_OUTPUT_MSG_QUEUED)
        return 0;
    // The order here is the order on screen when several queues hold text. Pieces "ab" (more set)
    // and "c" (more clear) arrive as the one line "abc".
    const OutputQueueGetter queues[] = {
        [](char *buffer, unsigned size, int &more) { return Tovan51GetOutputMsg(buffer, size, more); },
        [](char *buffer, unsigned size, int &more) { return Melk51GetOutputMsg(buffer, size, more); },
        [](char *buffer, unsigned size, int &more) { return Pask51GetMsg(buffer, size, more); },
    };
    for (const OutputQueueGetter &queue : queues)
        if (const std::string text = DrainOutputQueue(queue); !text.empty())
            AppendText(text);
    return 1;
}

// --- FindInFilesWnd ------------------------------------------------------------

FindInFilesWnd::FindInFilesWnd(QWidget *parent) : ZOutputEdit(FindPaneId, parent) {}

void FindInFilesWnd::OnLineDoubleClicked(const QString &line)
{
    if (onDoubleClick)
        onDoubleClick(line);
}

void FindInFilesWnd::contextMenuEvent(QContextMenuEvent *event)
{
    // Until a search has set searchMenu, the standard menu with Clear Window appears; afterwards
    // the menu holds just what searchMenu adds.
    if (!searchMenu) {
        ZOutputEdit::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    searchMenu(menu);
    menu.exec(event->globalPos());
}

// --- ZOutputManager ------------------------------------------------------------

ZOutputManager::ZOutputManager(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZOutputManager"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QString::number(TabWindowId));
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    build_ = new BuildWnd(tabs_);
    find_ = new FindInFilesWnd(tabs_);
    // The order of these two calls fixes the indexes ActivatePane takes: 0 is Build, 1 is Find in
    // Files.
    tabs_->addTab(build_, QStringLiteral("Build"));
    tabs_->addTab(find_, QStringLiteral("Find in Files"));
    tabs_->setCurrentIndex(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(tabs_);
}

void ZOutputManager::ActivatePane(int i)
{
    // With two tabs, -1 or 2 changes nothing.
    if (i >= 0 && i < tabs_->count())
        tabs_->setCurrentIndex(i);
}

ZOutputEdit *ZOutputManager::GetActivePane() const { return qobject_cast<ZOutputEdit *>(tabs_->currentWidget()); }

void ZOutputManager::ClearActivePane()
{
    if (ZOutputEdit *pane = GetActivePane())
        pane->Clear();
}

// Serves right clicks on the bar outside the panes, such as on the tab strip; the panes answer
// their own.
void ZOutputManager::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    menu.addSeparator();
    QAction *clear = menu.addAction(QStringLiteral("Clear Window"), this, &ZOutputManager::ClearActivePane);
    clear->setObjectName(QString::number(cmd::ClearWindow));
    menu.exec(event->globalPos());
}

}  // namespace plover51
