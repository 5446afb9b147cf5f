/*
 * Runs the main window: it builds the menus, toolbars, status panes, docking bars and document
 * area, then reacts to commands, routed messages and timers. OnCreate makes the parts in a fixed
 * order and registers the window with the router, after which the handlers from setHandlers turn
 * messages into calls on the frame. SetIdeMode moves between build and debug mode; ideMode_,
 * debugState_ and one stored bar layout per mode are the state it shares with the rest. Work done
 * elsewhere is reached through app_.hooks(), where a hook may be unset and is tested before use.
 * closeEvent asks the documents first, then leaves debug mode, saves and discards.
 */
#include "plover51/shell/ide_frame.h"

#include "interfaces/optboxutil/property_string.h"
#include "platform/format_text.h"
#include "platform/prompter.h"
#include "platform/qt/document_manager.h"
#include "platform/qt/message_router.h"
#include "plover51/editor/editor_commands.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_frame.h"
#include "plover51/editor/source_view.h"
#include "plover51/editor/text_search.h"
#include "plover51/shell/about_dialog.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/frame_icons.h"
#include "plover51/shell/frame_texts.h"
#include "plover51/shell/keyboard_locks.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/plover_exception.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"
#include "plover51/shell/wait_cursor.h"
#include "toolchain/common/file_kinds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QThread>
#include <QToolBar>
#include <QWidgetAction>

namespace plover51 {

namespace {

// How long the message pane stays red, counted from the first of several errors in quick
// succession.
constexpr int StatusErrorMs = 3000;
constexpr int StartupMs = 1000;
constexpr int CheckFilesMs = 3000;
constexpr int ComboWidth = 200;
constexpr int ComboMinimumWidth = 70;
constexpr int ComboListHeight = 150;
// Room for eight rows of the SFR list or a memory page beside the output.
constexpr int DockHeight = 200;
constexpr int ProjectManagerWidth = 220;

const QString FindSection = QStringLiteral("Settings/Find");
// The buttons of each toolbar a user customised, by the toolbar's id.
const QString ToolBarSection = QStringLiteral("Toolbars");
const QString LayoutSection = QStringLiteral("WindowLayout");
const QString BuildLayoutKey = QStringLiteral("Build/Layout");
const QString DebugLayoutKey = QStringLiteral("Debug/Layout");
const QString SimulatorName = QStringLiteral("Quillon51");

// One docking bar. visibleValue names the entry under LayoutSection that createDockingBars reads
// and SaveForClose writes; visibleDefault applies while nothing is stored.
struct BarSpec {
    int id;
    const char *title;
    const char *visibleValue;
    int visibleDefault;
    Qt::DockWidgetArea area;
};

// In the order the bars are made.
constexpr BarSpec Bars[] = {
    {TtyBarId, "TTY", "TTYWindowVisible", 0, Qt::RightDockWidgetArea},
    {ProjectManagerBarId, "Project Manager", "ProjectManagerVisible", 1, Qt::LeftDockWidgetArea},
    {OutputBarId, "Output Manager", "OutputManagerVisible", 1, Qt::BottomDockWidgetArea},
    {MemoryBarId, "MemPage Manager", "MemPageManagerVisible", 0, Qt::BottomDockWidgetArea},
    {SfrBarId, "Sfr Manager", "SfrManagerVisible", 0, Qt::BottomDockWidgetArea},
};

// One permanent status pane. widthText is also the pane's first text, so CAP, NUM and OVR keep it
// for good and only change between enabled and disabled.
struct PaneSpec {
    int id;
    const char *widthText;  // the pane is as wide as this text
};

constexpr PaneSpec Panes[] = {
    {ToolChainPaneId, "V0-Debug"},
    {TargetPaneId, "COM2 115200"},
    {CaretPaneId, "Line 0000  Col 00000"},
    {CapsPaneId, "CAP"},
    {NumPaneId, "NUM"},
    {OverwritePaneId, "OVR"},
};

QString toQt(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

// Sets up what needs no child widget: icon, profile values and timers. No timer starts here;
// OnCreate, ShowAfterStart and ShowStatusError start them. The dispatcher gets the closing test as
// a callable, so it sees the state at the moment it asks.
ZIDEFrameWnd::ZIDEFrameWnd(CPLOVERApp &app) : app_(app), dispatcher_([&app] { return app.isClosing(); })
{
    setObjectName(QStringLiteral("ZIDEFrameWnd"));
    setWindowIcon(ApplicationIcon());
    session_.skipExternalCode = GetProfileInt(QStringLiteral("Debug"), QStringLiteral("SkipExtCode"), 0) != 0;

    // From the profile: the texts until the first that is missing.
    std::vector<std::string> texts;
    // With Find1 and Find3 stored but no Find2, only Find1 is taken.
    for (std::size_t i = 1; i <= FindHistory::Capacity; ++i) {
        const std::string text = GetProfileString(FindSection, QStringLiteral("Find%1").arg(i), {});
        if (text.empty())
            break;
        texts.push_back(text);
    }
    findHistory_.assign(std::move(texts));

    statusErrorTimer_.setSingleShot(true);
    statusErrorTimer_.setInterval(StatusErrorMs);
    connect(&statusErrorTimer_, &QTimer::timeout, this, [this] { OnTimer(IDT_STATUS_ERROR); });
    startupTimer_.setInterval(StartupMs);
    connect(&startupTimer_, &QTimer::timeout, this, [this] { OnTimer(IDT_STARTUP); });
    checkFilesTimer_.setInterval(CheckFilesMs);
    connect(&checkFilesTimer_, &QTimer::timeout, this, [this] { OnTimer(IDT_CHECK_FILES); });
}

// Takes the handle back from the router, whose callback captured this frame. After a failed
// registration handle_ is still NoWindow and there is nothing to undo.
ZIDEFrameWnd::~ZIDEFrameWnd()
{
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        if (handle_ != platform::NoWindow)
            router->unregisterWindow(handle_);
}

// The steps depend on each other: toolbars and menus need the command table, and the message
// loop's handle must exist before anything is posted to it. Returns false when no router gave a
// handle; the timer and hooks are then never started.
bool ZIDEFrameWnd::OnCreate()
{
    createCommands();
    createToolBars();
    createStatusBar();
    createDockingBars();
    createMdiArea();

    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        handle_ = router->registerWindow(this, [this](const platform::Message &m) { return dispatcher_.dispatch(m); });
    if (handle_ == platform::NoWindow)
        return false;
    // Comes before the hooks and SetSerialLink, which may post to this window.
    setHandlers();

    // Target 0 is the simulator, which needs no serial link, so exactly one of the two kinds of
    // link is asked for.
    const bool simulator = app_.settings().target == 0;
    if (app_.hooks().tty.setSimulatedLink)
        app_.hooks().tty.setSimulatedLink(simulator);
    SetSerialLink(!simulator);

    if (app_.hooks().frameCreated)
        app_.hooks().frameCreated(*this);

    checkFilesTimer_.start();
    setAcceptDrops(true);
    OnUpdateFrameTitle();
    // The keys start in the editor area, not in the toolbars' Find box.
    mdiArea_->setFocus();
    return true;
}

// --- Commands and bars ---------------------------------------------------------

void ZIDEFrameWnd::createCommands()
{
    AddFrameCommands(commands_);
    // Attaches behaviour to a command AddFrameCommands has already made: text, shortcuts and icon
    // are read back from its action and added again with the handlers. The id must therefore exist
    // in the table, as the action is used without a null test.
    auto add = [this](int id, std::function<void()> handler, std::function<bool()> enabled = {},
                      std::function<bool()> checked = {}) {
        QAction *action = commands_.action(id);
        platform::CommandSpec spec{id,
                                   action->text(),
                                   action->shortcuts(),
                                   action->icon(),
                                   std::move(handler),
                                   std::move(enabled),
                                   std::move(checked)};
        commands_.add(std::move(spec));
    };
    // Makes a check-mark test for one bar. The bar is looked up when the test runs, not here,
    // because createDockingBars comes after createCommands.
    auto barShown = [this](int id) {
        return [this, id] {
            const DockingBar *dock = bar(id);
            return dock != nullptr && !dock->isHidden();
        };
    };
    // The SFR and memory bars can be switched only in debug mode, where ideMode_ is 1.
    auto debugMode = [this] { return ideMode_ == 1; };

    add(
        cmd::ProjectWindow, [this] { toggleBar(ProjectManagerBarId); }, {}, barShown(ProjectManagerBarId));
    add(
        cmd::OutputWindow, [this] { toggleBar(OutputBarId); }, {}, barShown(OutputBarId));
    add(
        cmd::TtyWindow,
        [this] {
            toggleBar(TtyBarId);
            if (app_.hooks().tty.renameTabs)
                app_.hooks().tty.renameTabs();
        },
        {}, barShown(TtyBarId));
    add(
        cmd::SfrWindow, [this] { toggleBar(SfrBarId); }, debugMode, barShown(SfrBarId));
    add(
        cmd::MemoryWindow, [this] { toggleBar(MemoryBarId); }, debugMode, barShown(MemoryBarId));
    add(
        cmd::ViewToolbar,
        [this] {
            if (auto *bar = findChild<QToolBar *>(QStringLiteral("59392")))
                bar->setVisible(bar->isHidden());
        },
        {},
        [this] {
            auto *bar = findChild<QToolBar *>(QStringLiteral("59392"));
            return bar != nullptr && !bar->isHidden();
        });
    add(
        cmd::ViewStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); }, {},
        [this] { return !statusBar()->isHidden(); });
    // The check-mark test allows for a null mdiArea_, since the area is the last part OnCreate
    // makes and the commands may be updated before that.
    add(
        cmd::WorkbookMode, [this] { setWorkbookMode(mdiArea_->viewMode() != QMdiArea::TabbedView); }, {},
        [this] { return mdiArea_ != nullptr && mdiArea_->viewMode() == QMdiArea::TabbedView; });
    add(
        cmd::WorkbookIcons, [this] { setWorkbookIcons(!workbookIcons_); }, {}, [this] { return workbookIcons_; });
    add(cmd::ToggleIdeMode, [this] { SetIdeMode(ideMode_ == 1 ? 0 : 1); });
    add(cmd::AppAbout, [this] { ZAboutDlg(this).exec(); });
    add(cmd::AppExit, [this] { close(); });
    add(cmd::DefaultSettings, [this] { app_.ResetToDefaults(); });
    add(cmd::FileNew, [this] { app_.OnFileNew(); });
    add(cmd::FileOpen, [this] { app_.OnFileOpen(); });
    // The handler is empty because the entry only opens the submenu attached below; it is disabled
    // while there are no recent files.
    add(
        cmd::FileMru, [] {}, [this] { return !app_.recentFiles().isEmpty(); });

    AddEditorCommands(commands_, *this);
    // The menu bar is filled only after the editor commands have joined the table, so that their
    // entries can be placed too.
    FillFrameMenuBar(*menuBar(), commands_);
    auto *recent = new QMenu(this);
    commands_.action(cmd::FileMru)->setMenu(recent);
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentFiles(*recent); });
    commands_.addShortcutsTo(*this);
}

// Rebuilds the submenu each time it is about to show, so it follows the current list. The first
// file becomes "&1 path", which makes its number the access key.
void ZIDEFrameWnd::fillRecentFiles(QMenu &menu)
{
    menu.clear();
    int n = 0;
    for (const QString &path : app_.recentFiles()) {
        QAction *entry = menu.addAction(QStringLiteral("&%1 %2").arg(++n).arg(path));
        // The path is captured by value, because the loop variable is gone when the entry is
        // chosen.
        connect(entry, &QAction::triggered, this, [this, path] { app_.OpenRecentFile(path); });
    }
}

// Makes the two combo boxes, then each toolbar with either the user's stored buttons or those of
// its spec. The combos come first because fillToolBar places them through their actions.
void ZIDEFrameWnd::createToolBars()
{
    const QFont bold = [] {
        QFont font = QApplication::font();
        font.setBold(true);
        return font;
    }();
    auto makeCombo = [&](int id) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::number(id));
        combo->setFont(bold);
        combo->setMinimumWidth(ComboMinimumWidth);
        combo->setFixedWidth(ComboWidth);
        // Turns the wanted list height into rows: with a font 16 high, 150 / (16 + 4) gives 7.
        // Both limits of 1 keep the division and the row count valid.
        combo->setMaxVisibleItems(std::max(1, ComboListHeight / std::max(1, combo->fontMetrics().height() + 4)));
        return combo;
    };

    findCombo_ = makeCombo(FindComboId);
    findCombo_->setEditable(true);
    // Enter starts a search but adds nothing by itself; the list grows only through
    // AddFindHistory, which keeps it in step with findHistory_.
    findCombo_->setInsertPolicy(QComboBox::NoInsert);
    findCombo_->setToolTip(QStringLiteral("Find"));
    for (const std::string &text : findHistory_.texts())
        findCombo_->addItem(toQt(text));
    findCombo_->setCurrentIndex(findCombo_->count() > 0 ? 0 : -1);
    // Lets eventFilter see when the box loses the focus, the moment a typed text enters the
    // history.
    findCombo_->lineEdit()->installEventFilter(this);
    connect(findCombo_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString text = findCombo_->currentText();
        if (!text.isEmpty())
            FindNextInActiveView(text);
    });

    modeCombo_ = makeCombo(ModeComboId);
    modeCombo_->addItems({QStringLiteral("BUILD mode"), QStringLiteral("RUN/DEBUG mode")});
    modeCombo_->setCurrentIndex(0);
    modeCombo_->setToolTip(QStringLiteral("IDE mode"));
    connect(modeCombo_, &QComboBox::currentIndexChanged, this, &ZIDEFrameWnd::onModeComboChanged);

    // The combo boxes stand for their commands on whichever toolbar holds
    // them.
    for (auto [action, combo] : {std::pair{&findComboAction_, findCombo_}, std::pair{&modeComboAction_, modeCombo_}}) {
        auto *holder = new QWidgetAction(this);
        holder->setDefaultWidget(combo);
        *action = holder;
    }

    // The combos already given to a toolbar, so that a later toolbar's stored list cannot claim
    // the same widget again.
    QList<int> placedCombos;
    for (const ToolBarSpec &spec : FrameToolBars()) {
        // Starts a new row of toolbars with this one.
        if (spec.id == 59398)
            addToolBarBreak(Qt::TopToolBarArea);
        auto *bar = new QToolBar(QString::fromLatin1(spec.title), this);
        // fillToolBar finds the toolbar by this name, and Qt's saveState and restoreState match
        // toolbars by it, so changing it would lose stored layouts.
        bar->setObjectName(QString::number(spec.id));
        bar->setIconSize(QSize(16, 16));
        addToolBar(Qt::TopToolBarArea, bar);
        // Buttons a user chose, of commands there are, each combo box once.
        QList<int> buttons = spec.buttons;
        if (const std::optional<QList<int>> stored = storedToolBarButtons(spec.id)) {
            buttons.clear();
            for (int id : *stored) {
                const bool combo = comboAction(id) != nullptr;
                // An id of 0 is a separator and passes; an id the command table does not know is
                // dropped, so a stored list may name commands that no longer exist.
                if ((id != 0 && commands_.action(id) == nullptr) || (combo && placedCombos.contains(id)))
                    continue;
                buttons.append(id);
            }
        }
        for (int id : buttons)
            if (comboAction(id) != nullptr)
                placedCombos.append(id);
        toolBarButtons_[spec.id] = buttons;
        fillToolBar(spec.id);
    }
}

// Also serves as the test for a combo box: any other id gives null.
QAction *ZIDEFrameWnd::comboAction(int id) const
{
    return id == cmd::EditFind ? findComboAction_ : id == cmd::IdeModeCombo ? modeComboAction_ : nullptr;
}

QList<int> ZIDEFrameWnd::ToolBarButtons(int barId) const
{
    auto it = toolBarButtons_.find(barId);
    return it == toolBarButtons_.end() ? QList<int>() : it->second;
}

// Replaces one toolbar's buttons and stores them at once. An unknown toolbar is ignored, unknown
// commands and repeated ones are dropped, and separators (0) may repeat.
void ZIDEFrameWnd::SetToolBarButtons(int barId, const QList<int> &ids)
{
    if (toolBarButtons_.find(barId) == toolBarButtons_.end())
        return;
    // A combo box moves: the toolbar it leaves drops it first.
    for (const int combo : {int(cmd::EditFind), int(cmd::IdeModeCombo)}) {
        if (!ids.contains(combo))
            continue;
        // fillToolBar indexes this same map inside the loop, which is harmless to the iteration
        // only because the key it uses is already there.
        for (auto &[other, buttons] : toolBarButtons_)
            if (other != barId && buttons.removeAll(combo) > 0) {
                fillToolBar(other);
                storeToolBarButtons(other);
            }
    }
    QList<int> &buttons = toolBarButtons_[barId];
    buttons.clear();
    for (int id : ids)
        if (id == 0 || (commands_.action(id) != nullptr && !buttons.contains(id)))
            buttons.append(id);
    fillToolBar(barId);
    storeToolBarButtons(barId);
}

// Rebuilds the toolbar from toolBarButtons_. Only separators are deleted; command and combo
// actions belong to others and are merely taken off. A command without an icon and with the text
// "&Open...", a tab and "Ctrl+O" is shown as "Open".
void ZIDEFrameWnd::fillToolBar(int barId)
{
    auto *bar = findChild<QToolBar *>(QString::number(barId));
    if (bar == nullptr)
        return;
    // actions() returns a copy of the list, so removing entries while looping over it is allowed.
    for (QAction *old : bar->actions()) {
        bar->removeAction(old);
        // The toolbar's own separators go with it.
        if (old->isSeparator() && old->parent() == bar)
            delete old;
    }
    for (int id : toolBarButtons_[barId]) {
        if (id == 0) {
            bar->addSeparator();
        } else if (QAction *combo = comboAction(id)) {
            bar->addAction(combo);
        } else if (QAction *command = commands_.action(id)) {
            // A command without an icon shows its menu text, without the
            // key hint, the mnemonic and the dots.
            if (command->icon().isNull())
                command->setIconText(command->text()
                                         .section(QLatin1Char('\t'), 0, 0)
                                         .remove(QLatin1Char('&'))
                                         .remove(QStringLiteral("...")));
            bar->addAction(command);
        }
    }
}

// Reads ids separated by spaces: "12 0 34" is button 12, a separator and button 34. An empty text
// or a single word that is no number gives nullopt, and createToolBars then uses the spec's
// buttons.
std::optional<QList<int>> ZIDEFrameWnd::storedToolBarButtons(int barId) const
{
    const std::string text = GetProfileString(ToolBarSection, QString::number(barId), {});
    if (text.empty())
        return std::nullopt;
    QList<int> ids;
    for (const QString &word : QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = word.toInt(&ok);
        if (!ok)
            return std::nullopt;
        ids.append(id);
    }
    return ids;
}

// Writes the form storedToolBarButtons reads, separators included as 0.
void ZIDEFrameWnd::storeToolBarButtons(int barId) const
{
    QStringList words;
    for (int id : ToolBarButtons(barId))
        words.append(QString::number(id));
    WriteProfileString(ToolBarSection, QString::number(barId), words.join(QLatin1Char(' ')).toStdString());
}

void ZIDEFrameWnd::createStatusBar()
{
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("59393"));
    auto *message = new QLabel(this);
    message->setObjectName(QString::number(MessagePaneId));
    // Without its own background fill the label would not show the red that ShowStatusError puts
    // in its palette.
    message->setAutoFillBackground(true);
    message->setContentsMargins(4, 0, 4, 0);
    message->setText(QStringLiteral("Ready"));
    status->addWidget(message, 1);
    panes_[MessagePaneId] = message;
    for (const PaneSpec &spec : Panes) {
        auto *pane = new QLabel(QString::fromLatin1(spec.widthText), this);
        pane->setObjectName(QString::number(spec.id));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        // Fixed from the sample text plus 16 pixels, so later texts do not make the panes jump.
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 16);
        status->addPermanentWidget(pane);
        panes_[spec.id] = pane;
    }
    // Runs before the document area exists, which is why UpdateIndicators tests mdiArea_ for null.
    UpdateIndicators();
    connect(&commands_, &platform::CommandTable::updated, this, &ZIDEFrameWnd::UpdateIndicators);
}

// Makes the bars in the order of Bars, which matters: the memory bar is split off the output bar
// and the SFR bar off the memory bar, so each must find its neighbour in bars_ already.
void ZIDEFrameWnd::createDockingBars()
{
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);
    // Gives the bottom left corner to the left area, so the project manager reaches down beside
    // the bottom row instead of ending above it.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    for (const BarSpec &spec : Bars) {
        auto *bar = new DockingBar(spec.id, QString::fromLatin1(spec.title), this);
        bars_[spec.id] = bar;
        const bool visible = GetProfileInt(LayoutSection, QString::fromLatin1(spec.visibleValue), spec.visibleDefault);
        if (spec.id == MemoryBarId || spec.id == SfrBarId)
            splitDockWidget(bars_.at(spec.id == MemoryBarId ? OutputBarId : MemoryBarId), bar, Qt::Horizontal);
        else
            addDockWidget(spec.area, bar);
        bar->setVisible(visible);
    }
    // The sizes pair with the docks by position: both side bars get the same width, and the output
    // bar sets the height of its row.
    resizeDocks({bars_.at(ProjectManagerBarId), bars_.at(TtyBarId)}, {ProjectManagerWidth, ProjectManagerWidth},
                Qt::Horizontal);
    resizeDocks({bars_.at(OutputBarId)}, {DockHeight}, Qt::Vertical);
}

// Must follow createCommands and createStatusBar only in the sense that they tolerate its absence;
// from here on, documents created or activated by the manager reach the frame through the two
// signals.
void ZIDEFrameWnd::createMdiArea()
{
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setTabPosition(QTabWidget::South);
    mdiArea_->setTabsClosable(true);
    mdiArea_->setTabsMovable(true);
    mdiArea_->setDocumentMode(true);
    setCentralWidget(mdiArea_);
    // Read before setWorkbookMode, which applies this flag to the tab bar it creates.
    workbookIcons_ = GetProfileInt(LayoutSection, QStringLiteral("WorkbookIcons"), 1) != 0;
    setWorkbookMode(GetProfileInt(LayoutSection, QStringLiteral("WorkbookMode"), 1) != 0);

    platform::DocumentManager &documents = app_.documents();
    connect(&documents, &platform::DocumentManager::viewCreated, this, &ZIDEFrameWnd::onViewCreated);
    connect(&documents, &platform::DocumentManager::activateRequested, this, &ZIDEFrameWnd::onActivateRequested);
}

void ZIDEFrameWnd::setWorkbookMode(bool on)
{
    mdiArea_->setViewMode(on ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    // Each switch to tabs makes a new tab bar.
    setWorkbookIcons(workbookIcons_);
}

// Keeps the choice even when there is no tab bar, as in the sub-window view; setWorkbookMode
// applies it again on the way back to tabs.
void ZIDEFrameWnd::setWorkbookIcons(bool on)
{
    workbookIcons_ = on;
    // A tab bar gives an icon no room when its size is none.
    if (auto *tabs = mdiArea_->findChild<QTabBar *>())
        tabs->setIconSize(on ? QSize(16, 16) : QSize(0, 0));
}

// Wraps a new view in a child window tied to its document. A view that is not to be visible joins
// the area but is neither shown nor made active.
void ZIDEFrameWnd::onViewCreated(platform::Document *document, QWidget *view, bool visible)
{
    auto *child = new ZSourceFrame(*document);
    child->setWidget(view);
    child->setWindowIcon(windowIcon());
    mdiArea_->addSubWindow(child);
    if (visible) {
        child->showMaximized();
        mdiArea_->setActiveSubWindow(child);
    }
}

// Child windows are matched by the document's first view; when none holds it, the active window
// stays as it is.
void ZIDEFrameWnd::onActivateRequested(platform::Document *document)
{
    QWidget *view = document->firstView();
    for (QMdiSubWindow *child : mdiArea_->subWindowList())
        if (child->widget() == view)
            mdiArea_->setActiveSubWindow(child);
}

// Null for an id without a bar. Callers that use the result unchecked rely on createDockingBars
// having made all of Bars.
DockingBar *ZIDEFrameWnd::bar(int id) const
{
    auto it = bars_.find(id);
    return it == bars_.end() ? nullptr : it->second;
}

QLabel *ZIDEFrameWnd::pane(int id) const
{
    auto it = panes_.find(id);
    return it == panes_.end() ? nullptr : it->second;
}

// Hides a shown bar or shows a hidden one; id must name an existing bar. isHidden tells the bar's
// own state, so it holds even while the frame itself is not on the screen.
void ZIDEFrameWnd::toggleBar(int id)
{
    DockingBar *dock = bar(id);
    if (!dock->isHidden()) {
        dock->hide();
        return;
    }
    // A bar of the bottom row takes its equal share of the row, as the
    // layout gives it at start, not the sliver the dock layout leaves a bar
    // it shows for the first time.
    QList<QDockWidget *> row;
    // Measured before show(), because showing the bar already takes width from its neighbours.
    int rowWidth = 0;
    for (const int other : {OutputBarId, MemoryBarId, SfrBarId}) {
        DockingBar *shown = bar(other);
        // Only bars really docked in the bottom row count; floating ones, hidden ones and those
        // moved to another area have no share in it.
        if (other != id && shown != nullptr && shown->isVisible() && !shown->isFloating() &&
            dockWidgetArea(shown) == Qt::BottomDockWidgetArea) {
            row.append(shown);
            rowWidth += shown->width();
        }
    }
    dock->show();
    if (row.isEmpty() || dock->isFloating() || dockWidgetArea(dock) != Qt::BottomDockWidgetArea)
        return;
    row.append(dock);
    // Splits the old width evenly: an output bar 1200 wide alone gives 600 each with the memory
    // bar, and a third bar then makes it 400 each.
    resizeDocks(row, QList<int>(row.size(), rowWidth / static_cast<int>(row.size())), Qt::Horizontal);
}

// --- Messages ------------------------------------------------------------------

void ZIDEFrameWnd::setHandlers()
{
    // Wraps a handler that returns nothing, so that these messages all answer 0.
    auto handle = [this](unsigned id, std::function<void(const platform::Message &)> handler) {
        dispatcher_.setHandler(id, [handler = std::move(handler)](const platform::Message &m) {
            handler(m);
            return std::intptr_t(0);
        });
    };
    // A message without a text payload yields an empty string, so handlers need no null test.
    auto text = [](const platform::Message &m) {
        const std::string *t = messageText(m);
        return t != nullptr ? toQt(*t) : QString();
    };
    handle(WM_CHECK_FILES_CHANGED, [this](const platform::Message &) { OnCheckFilesChanged(); });
    handle(WM_CARET_POSITION, [this](const platform::Message &m) {
        OnCaretPosition(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    });
    handle(WM_TOOLCHAIN_CHANGED, [this, text](const platform::Message &m) { OnToolChainChanged(text(m)); });
    // With target 0 the pane names the simulator whatever text the message carries, including the
    // "Disconnected" SetSerialLink may post.
    handle(WM_SET_TARGET_PANE, [this, text](const platform::Message &m) {
        SetPaneText(TargetPaneId, app_.settings().target == 0 ? SimulatorName : text(m));
    });
    handle(WM_SHOW_ERROR_TEXT, [this, text](const platform::Message &m) { ShowStatusError(text(m)); });
    handle(WM_SHOW_STATUS_TEXT, [this, text](const platform::Message &m) { SetMessageText(text(m)); });
    handle(WM_FILE_DOWNLOADED,
           [this, text](const platform::Message &m) { app_.downloadedFile = text(m).toStdString(); });
    // wParam says whether to show or hide the bar; it does not toggle.
    handle(WM_SHOW_OUTPUT_BAR, [this](const platform::Message &m) { bar(OutputBarId)->setVisible(m.wParam != 0); });
    handle(WM_UPDATE_PROJECT_DIRECTORY, [this](const platform::Message &) { app_.UpdateProjectDirectory(); });
    handle(WM_REFRESH_DEBUG_VIEWS, [this](const platform::Message &) {
        if (app_.hooks().debug.refreshDebugViews)
            app_.hooks().debug.refreshDebugViews();
        OnUpdateFrameTitle();
    });
    handle(WM_UPDATE_FRAME_TITLE, [this](const platform::Message &) { OnUpdateFrameTitle(); });
    handle(WM_RELOAD_FIND_HISTORY, [this](const platform::Message &) { LoadFindHistory(); });
    handle(WM_UPDATE_TTY_TABS, [this](const platform::Message &) {
        if (app_.hooks().tty.renameTabs)
            app_.hooks().tty.renameTabs();
    });
}

// --- Status panes and timers ---------------------------------------------------

void ZIDEFrameWnd::SetMessageText(const QString &text)
{
    // A stop shows its source line, whose tabs a label would draw as wide gaps.
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    pane(MessagePaneId)->setText(shown);
}

void ZIDEFrameWnd::SetPaneText(int id, const QString &text)
{
    if (QLabel *p = pane(id))
        p->setText(text);
}

void ZIDEFrameWnd::SetIndicator(int id, bool on)
{
    if (QLabel *p = pane(id))
        p->setEnabled(on);
}

// Refreshes the OVR, CAP and NUM panes, at start and after each update of the command table. With
// no source view active, OVR is shown as off.
void ZIDEFrameWnd::UpdateIndicators()
{
    const auto *view = mdiArea_ != nullptr ? qobject_cast<ZSourceView *>(GetActiveChildView(*mdiArea_)) : nullptr;
    SetIndicator(OverwritePaneId, view != nullptr && view->overwriteMode());
    // No value means the lock state cannot be read; the two panes are then hidden instead of
    // showing a false "off".
    const std::optional<KeyboardLocks> locks = ReadKeyboardLocks();
    for (const int id : {CapsPaneId, NumPaneId})
        pane(id)->setVisible(locks.has_value());
    SetIndicator(CapsPaneId, locks && locks->caps);
    SetIndicator(NumPaneId, locks && locks->num);
}

// Turns the message pane red, beeps and shows the text. When the timer fires only the colour goes
// back; the text stays until something replaces it.
void ZIDEFrameWnd::ShowStatusError(const QString &text)
{
    QLabel *message = pane(MessagePaneId);
    QPalette palette = message->palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    message->setPalette(palette);
    platform::beep(platform::IconKind::Error);
    message->setText(text);
    // A running timer is not restarted: errors at 0 and 2000 ms both lose the red at 3000 ms.
    if (!statusErrorTimer_.isActive())
        statusErrorTimer_.start();
}

bool ZIDEFrameWnd::IsTimerRunning(int id) const
{
    switch (id) {
    case IDT_STATUS_ERROR: return statusErrorTimer_.isActive();
    case IDT_STARTUP: return startupTimer_.isActive();
    case IDT_CHECK_FILES: return checkFilesTimer_.isActive();
    default: return false;
    }
}

// Gives -1 for an unknown id, the same value QTimer returns for a timer that is not running.
int ZIDEFrameWnd::TimerRemainingMs(int id) const
{
    switch (id) {
    case IDT_STATUS_ERROR: return statusErrorTimer_.remainingTime();
    case IDT_STARTUP: return startupTimer_.remainingTime();
    case IDT_CHECK_FILES: return checkFilesTimer_.remainingTime();
    default: return -1;
    }
}

// The one place where all three timers arrive, told apart by id.
void ZIDEFrameWnd::OnTimer(int id)
{
    switch (id) {
    case IDT_STATUS_ERROR:
        statusErrorTimer_.stop();
        pane(MessagePaneId)->setPalette(QPalette());
        break;
    // The timer repeats by nature, but is stopped at its first tick, so this runs once after
    // ShowAfterStart. The message is posted, so the directory update happens after this handler
    // has returned.
    case IDT_STARTUP:
        if (app_.isWorkspaceMissing())
            platform::postMessage(handle_, WM_UPDATE_PROJECT_DIRECTORY, 0, 0);
        startupTimer_.stop();
        break;
    case IDT_CHECK_FILES: OnCheckFilesChanged(); break;
    default: break;
    }
}

// Skips a position equal to the last one shown, which saves redrawing the pane when the same place
// is reported again.
void ZIDEFrameWnd::OnCaretPosition(int line, int column)
{
    if (line == lastCaretLine_ && column == lastCaretColumn_)
        return;
    lastCaretLine_ = line;
    lastCaretColumn_ = column;
    SetPaneText(CaretPaneId, toQt(CaretPaneText(line, column)));
}

// Asks about each open source that changed on disk and reloads it or leaves it, as the user
// answers. It is reached from the timer and from WM_CHECK_FILES_CHANGED, and may be entered again
// while a question is up.
void ZIDEFrameWnd::OnCheckFilesChanged()
{
    // While a hold exists the check is only noted; the last hold to go posts it again.
    if (fileCheckHolds_ > 0) {
        fileCheckDue_ = true;
        return;
    }
    // The question runs an event loop, in which the timer fires again.
    if (checkingFiles_)
        return;
    checkingFiles_ = true;
    // Each question's event loop may close any document: all are guarded
    // before the first, and one closed meanwhile is passed over.
    QList<QPointer<ZSourceDoc>> sources;
    for (platform::Document *document : app_.documents().documents())
        if (auto *source = qobject_cast<ZSourceDoc *>(document))
            sources.append(source);
    // Both tests are needed: the pointer is null once the document is destroyed, and the list no
    // longer has it once the manager has let go of it.
    const auto open = [this](const QPointer<ZSourceDoc> &source) {
        return !source.isNull() && app_.documents().documents().contains(source.data());
    };
    for (const QPointer<ZSourceDoc> &source : sources) {
        if (!open(source) || !source->IsChangeToAskAbout())
            continue;
        const std::string path = source->path().toStdString();
        const platform::Answer answer = platform::showMessageBox(
            BoxCaption(MB_ICONWARNING),
            platform::formatText(
                "%s\r\nhas been changed outside the editor.\r\nWould you like to update from the disk ?", path.c_str()),
            platform::IconKind::Warning, platform::Buttons::YesNo);
        // The document may have been closed while the message box was up, so it is tested again
        // before use.
        if (!open(source))
            continue;
        // After a No, recording the disk time accepts the file as it now stands and leaves the
        // editor's text alone.
        if (answer == platform::Answer::Yes)
            source->ReloadFromDisk();
        else
            source->RecordDiskTime();
        // A file that could not be read again is asked about when it
        // changes next, not at every check.
        if (open(source))
            source->NoteChangeAnswered();
    }
    checkingFiles_ = false;
}

// Puts off the file check for as long as it lives. Holds are counted, so they may nest.
ZIDEFrameWnd::FileCheckHold::FileCheckHold(ZIDEFrameWnd &frame) : frame_(&frame) { ++frame.fileCheckHolds_; }

ZIDEFrameWnd::FileCheckHold::~FileCheckHold()
{
    // The order of the tests matters: the frame may be gone already, and the count goes down only
    // while it exists. With two holds, the first to end leaves 1 and does nothing; the second
    // reaches 0 and posts, if a check was asked for meanwhile.
    if (frame_.isNull() || --frame_->fileCheckHolds_ > 0 || !frame_->fileCheckDue_)
        return;
    frame_->fileCheckDue_ = false;
    // Posted, not called, so that the questions do not come up inside a destructor.
    platform::postMessage(frame_->handle_, WM_CHECK_FILES_CHANGED);
}

// Without the hook, or with an empty path, the title is the bare program name.
void ZIDEFrameWnd::OnUpdateFrameTitle()
{
    const auto &activeProject = app_.hooks().project.activeProjectPath;
    setWindowTitle(toQt(FrameTitleText(activeProject ? activeProject() : std::string())));
}

void ZIDEFrameWnd::OnToolChainChanged(const QString &text)
{
    if (!text.isEmpty())
        SetPaneText(ToolChainPaneId, text);
    SetPaneText(ToolChainPaneId, toQt(ToolChainPaneText(app_.settings().toolChain, IsDebugInfoEnabled())));
}

// The active project's executable decides when it has an answer; otherwise the default assembler
// options do. There the property must both be found, by a nonzero return, and be nonzero itself.
bool ZIDEFrameWnd::IsDebugInfoEnabled() const
{
    if (const auto &projectDebugInfo = app_.hooks().project.activeExecutableDebugInfo)
        if (const std::optional<bool> on = projectDebugInfo())
            return *on;
    int value = 0;
    return _GetIntProperty(app_.defaultOptions().asmOptions, "GenerateDebugInfo", &value) != 0 && value != 0;
}

// Null when no child is active or when the active one is not a source document.
ZSourceDoc *ZIDEFrameWnd::GetActiveSourceDoc() const
{
    return qobject_cast<ZSourceDoc *>(GetActiveChildDocument(*mdiArea_, app_.documents()));
}

// --- Find history --------------------------------------------------------------

void ZIDEFrameWnd::writeFindHistory()
{
    auto profile = OpenProfile();
    for (int i = 0; i < findCombo_->count(); ++i)
        profile->setValue(FindSection + QStringLiteral("/Find%1").arg(i + 1), findCombo_->itemText(i));
}

// Puts a new text on top of both the history and the combo. The combo takes it without looking for
// a duplicate, so callers must pass a text that is not listed yet.
void ZIDEFrameWnd::AddFindHistory(const QString &text)
{
    // The oldest entry leaves the combo before the insertion, which keeps its length within
    // Capacity.
    if (findHistory_.add(text.toStdString()) && findCombo_->count() >= static_cast<int>(FindHistory::Capacity))
        findCombo_->removeItem(findCombo_->count() - 1);
    findCombo_->insertItem(0, text);
    findCombo_->setCurrentIndex(0);
    writeFindHistory();
}

// Reads the history again from the profile. Unlike the constructor it steps over gaps: with Find1
// and Find3 stored, both are taken.
void ZIDEFrameWnd::LoadFindHistory()
{
    std::vector<std::string> texts;
    auto profile = OpenProfile();
    for (std::size_t i = 1; i <= FindHistory::Capacity; ++i) {
        const QVariant value = profile->value(FindSection + QStringLiteral("/Find%1").arg(i));
        if (value.isValid())
            texts.push_back(value.toString().toStdString());
    }
    findHistory_.assign(std::move(texts));
    // clear() would also empty the edit field, so what the user has typed is kept and put back.
    const QString current = findCombo_->currentText();
    findCombo_->clear();
    for (const std::string &t : findHistory_.texts())
        findCombo_->addItem(toQt(t));
    findCombo_->setEditText(current);
}

// Records the text left in the Find box. An empty box goes back to the newest entry, a new text is
// added, and a known one moves to the top; a text already on top needs nothing.
void ZIDEFrameWnd::onFindComboFocusLost()
{
    const QString text = findCombo_->currentText();
    if (text.isEmpty()) {
        findCombo_->setCurrentIndex(findCombo_->count() > 0 ? 0 : -1);
        return;
    }
    const int position = findHistory_.find(text.toStdString());
    if (position < 0) {
        AddFindHistory(text);
    } else if (position > 0) {
        // History and combo make the same move: for position 3, entry 3 becomes entry 0 and the
        // former 0 to 2 each slip down by one.
        findHistory_.moveToTop(static_cast<std::size_t>(position));
        findCombo_->removeItem(position);
        findCombo_->insertItem(0, text);
        writeFindHistory();
        findCombo_->setCurrentIndex(0);
    }
}

// Only watches the event and passes it on, so the edit field still handles its loss of focus.
bool ZIDEFrameWnd::eventFilter(QObject *watched, QEvent *event)
{
    if (findCombo_ != nullptr && watched == findCombo_->lineEdit() && event->type() == QEvent::FocusOut)
        onFindComboFocusLost();
    return QMainWindow::eventFilter(watched, event);
}

// --- Modes ---------------------------------------------------------------------

void ZIDEFrameWnd::onModeComboChanged(int index)
{
    if (index < 0 || index == ideMode_)
        return;
    SetIdeMode(index);
}

// Switches to debug mode for 1 and to build mode for any other value. Returns false when the
// switch was refused; title, links and commands are then left alone.
bool ZIDEFrameWnd::SetIdeMode(int mode)
{
    const bool entered = mode == 1 ? EnterDebugMode() : EnterBuildMode();
    {
        // The combo follows ideMode_, not the request: if the user picks debug mode and it cannot
        // start, the box falls back to index 0. Signals are blocked so that this does not look
        // like another choice.
        const QSignalBlocker quiet(modeCombo_);
        modeCombo_->setCurrentIndex(ideMode_);
    }
    if (!entered)
        return false;
    OnUpdateFrameTitle();
    if (mode == 1 && app_.hooks().tty.setSimulatedLink)
        app_.hooks().tty.setSimulatedLink(app_.settings().target == 0);
    platform::postMessage(handle_, WM_UPDATE_TTY_TABS);
    commands_.update();
    return true;
}

void ZIDEFrameWnd::SaveBarLayout(const QString &key) { WriteProfileBytes(key, saveState()); }

// With nothing stored under the key the bars stay as they are, so a first debug session starts
// with the build layout.
void ZIDEFrameWnd::LoadBarLayout(const QString &key)
{
    const QByteArray state = GetProfileBytes(key);
    if (!state.isEmpty())
        restoreState(state);
}

// Ends the session and brings the build layout back. Nothing but the stop hook has run when it
// returns false, so the frame is then still in its former mode.
bool ZIDEFrameWnd::EnterBuildMode()
{
    WaitCursor wait;
    const DebugHooks &debug = app_.hooks().debug;
    if (debug.stopDebugging)
        debug.stopDebugging();
    // stopDebugging has to bring debugState_ to ReadyAtEntry; in any other state the switch is
    // refused.
    if (debugState_ != ReadyAtEntry)
        return false;
    // Lets the target settle after its reset.
    QThread::msleep(100);
    if (debug.clearDebugMarks)
        debug.clearDebugMarks();
    app_.debugBasePath.clear();
    app_.downloadedFile.clear();
    // The debug layout must be saved before the build layout replaces it on the screen.
    SaveBarLayout(DebugLayoutKey);
    LoadBarLayout(BuildLayoutKey);
    if (debug.setDocumentsMode)
        debug.setDocumentsMode(0);
    ideMode_ = 0;
    debugState_ = NoSession;
    return true;
}

// Checks that there is something to debug, builds and downloads it, switches the frame over and
// starts the session. Failures up to the download leave layout and mode untouched; a later one is
// rolled back below.
bool ZIDEFrameWnd::EnterDebugMode()
{
    WaitCursor wait;
    const DebugHooks &debug = app_.hooks().debug;
    const auto &projectDebugInfo = app_.hooks().project.activeExecutableDebugInfo;
    // Only the presence of an answer counts: an executable project without debug information
    // returns false inside the optional and still qualifies.
    const bool executableProject = projectDebugInfo && projectDebugInfo().has_value();
    if (!executableProject && GetActiveSourceDoc() == nullptr) {
        platform::showMessageBox("Plover Warning -- no source project or file",
                                 "Open a source project or source file to debug.", platform::IconKind::Warning);
        return false;
    }
    // A missing hook, a false result and a CPloverException all mean the same here: stay in build
    // mode.
    try {
        if (!debug.buildAndDownload || !debug.buildAndDownload())
            return false;
    } catch (const CPloverException &) {
        return false;
    }
    session_.mapPath = app_.debugBasePath + file_kinds::kMap;

    // What a session that does not start puts back.
    const QByteArray barsBefore = saveState();
    // SaveBarLayout overwrites this entry next, so its old value is needed, besides the bars on
    // the screen, to undo a failed start completely.
    const QVariant buildLayoutBefore = GetProfileValue(BuildLayoutKey);

    SaveBarLayout(BuildLayoutKey);
    LoadBarLayout(DebugLayoutKey);
    if (debug.clearSourceMarks)
        debug.clearSourceMarks();
    if (debug.applyBreakpoints)
        debug.applyBreakpoints(app_.settings().target == 0);
    if (debug.setDocumentsMode)
        debug.setDocumentsMode(1);
    // Both are set before startSession, so whatever runs during the start already sees debug mode
    // and may set debugState_ itself.
    debugState_ = NoSession;
    ideMode_ = 1;
    // Runs from the event loop, not in the middle of the switch. The hook is copied into the
    // lambda, so it does not depend on the local reference.
    if (debug.refreshDebugViews)
        QTimer::singleShot(0, this, [refresh = debug.refreshDebugViews] { refresh(); });
    bool started = false;
    try {
        started = debug.startSession && debug.startSession();
    } catch (const CPloverException &) {
        started = false;
    }
    // Takes the mode, the documents and the bars back, and puts the stored build layout back as it
    // was before this attempt.
    if (!started) {
        if (debug.setDocumentsMode)
            debug.setDocumentsMode(0);
        ideMode_ = 0;
        debugState_ = NoSession;
        restoreState(barsBefore);
        RestoreProfileValue(BuildLayoutKey, buildLayoutBefore);
        return false;
    }
    return true;
}

// --- Start, close, context menu, drops -----------------------------------------

void ZIDEFrameWnd::SetSerialLink(bool connected)
{
    const TtyHooks &tty = app_.hooks().tty;
    const auto &change = connected ? tty.connect : tty.disconnect;
    if (change)
        change();
    else
        platform::postMessage(handle_, WM_SET_TARGET_PANE, 0, 0,
                              std::make_shared<platform::TextPayload>("Disconnected"));
}

// Sizes the frame to nine tenths of the screen's free area and centres it: 1280 x 800 gives 1152 x
// 720 at (64, 40). Then it starts the one-time startup check.
void ZIDEFrameWnd::ShowAfterStart()
{
    const QRect screen = QGuiApplication::primaryScreen() != nullptr
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1280, 800);
    resize(screen.width() * 9 / 10, screen.height() * 9 / 10);
    move(screen.center() - rect().center());
    show();
    startupTimer_.start();
}

// Saves the workspace, and then which bars are shown and how the document area looks.
void ZIDEFrameWnd::SaveForClose()
{
    const WorkspaceHooks &workspace = app_.hooks().workspace;
    // The default workspace is written only when no named one was saved, either for want of the
    // hook or because it returned false.
    if (!(workspace.saveNamedWorkspace && workspace.saveNamedWorkspace()) && workspace.saveDefault)
        workspace.saveDefault(app_.DefaultWorkspaceName());
    auto profile = OpenProfile();
    for (const BarSpec &spec : Bars)
        profile->setValue(LayoutSection + QLatin1Char('/') + QString::fromLatin1(spec.visibleValue),
                          bar(spec.id)->isHidden() ? 0 : 1);
    profile->setValue(LayoutSection + QStringLiteral("/WorkbookMode"),
                      mdiArea_->viewMode() == QMdiArea::TabbedView ? 1 : 0);
    profile->setValue(LayoutSection + QStringLiteral("/WorkbookIcons"), workbookIcons_ ? 1 : 0);
}

void ZIDEFrameWnd::closeEvent(QCloseEvent *event)
{
    // Every document is asked before anything closes: a close the user
    // cancels leaves the IDE as it was. A project asks nothing as the
    // program closes: its open modules ask for themselves, and it is saved
    // as it goes.
    const QList<platform::Document *> listed = app_.documents().documents();
    const platform::DocumentTemplate *projects = app_.documents().findTemplate(ProjectTemplateId);
    // The first document that refuses ends the close here, before any state has changed.
    for (platform::Document *document : listed) {
        if (projects != nullptr && document->docTemplate() == projects)
            continue;
        if (!document->canClose()) {
            event->ignore();
            return;
        }
    }
    // Stopped first, so that no question about changed files comes up during the close.
    checkFilesTimer_.stop();
    app_.setClosing();
    // Comes before SaveForClose, so that the bars recorded as shown are those of the build layout.
    // The result is not tested: a refused switch does not hold up the close.
    if (ideMode_ == 1)
        SetIdeMode(0);
    SaveForClose();
    for (platform::Document *document : app_.documents().documents())
        app_.documents().discardDocument(document);
    event->accept();
}

void ZIDEFrameWnd::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu copies each command's state below, so the states are brought up to date first.
    commands_.update();
    QMenu menu(this);
    for (const ContextMenuItem &entry : FrameContextMenu()) {
        const int id = entry.id;
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        // The entry is a separate action, as its label differs from the command's own text;
        // choosing it runs the command by id. Each nonzero id in FrameContextMenu must be in the
        // command table.
        const QAction *command = commands_.action(id);
        QAction *item = menu.addAction(QString::fromLatin1(entry.label));
        item->setEnabled(command->isEnabled());
        item->setCheckable(command->isCheckable());
        item->setChecked(command->isChecked());
        connect(item, &QAction::triggered, this, [this, id] { commands_.execute(id); });
    }
    menu.exec(event->globalPos());
}

// Accepts any drag that carries URLs; dropEvent sorts out which of them are local files.
void ZIDEFrameWnd::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ZIDEFrameWnd::dropEvent(QDropEvent *event)
{
    // Only local files are passed on, so a dropped web address adds nothing to the list.
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    app_.OpenShellFiles(paths);
    event->acceptProposedAction();
}

}  // namespace plover51
