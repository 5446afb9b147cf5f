// Start-up, the templates and their windows, and the helpers the views and
// commands share.
#include "petrel/shell/qt/petrel_app.h"

#include "petrel/shell/qt/basic_doc.h"
#include "petrel/shell/qt/child_frame.h"
#include "petrel/shell/qt/empty_view.h"
#include "petrel/shell/qt/file_dialogs.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/shell_file_types.h"
#include "petrel/shell/shell_helpers.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "platform/qt/document_template.h"
#include "platform/qt/instance_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QStyle>

#include <algorithm>
#include <cerrno>

// The icons live in this static library: their resource is registered by
// hand, at global scope as the macro wants.
static void initIcons() { Q_INIT_RESOURCE(petrel_icons); }

namespace petrel {

namespace {

// Sources are one file whatever the letter case of its path.
bool samePath(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Treats a path that differs from an open document's in letter case alone as the same file, so it
// is reported as already open. Other paths are left to the base class. open may be null when the
// caller needs just the answer.
class SourceTemplate : public platform::DocumentTemplate {
public:
    using platform::DocumentTemplate::DocumentTemplate;

    Match match(const QString &path, platform::Document **open) const override
    {
        for (platform::Document *d : documents()) {
            if (samePath(d->path(), path)) {
                if (open != nullptr)
                    *open = d;
                return Match::AlreadyOpen;
            }
        }
        return platform::DocumentTemplate::match(path, open);
    }
};

// Builds the seven newline-separated strings that describe a template; the empty ones must stay,
// since a string is asked for by its position. A docName of Watch gives an empty field, Watch,
// Watch, two empty fields, Watch and Watch Window.
QString documentString(const WindowKind &kind)
{
    if (kind.templateId == kind::Source)
        return QStringLiteral(
            "\n8051\n8051\n8051 Source Files (*.a51)\n.a51\nSource8051.Document\n8051 Source Document");
    const QString name = QString::fromLatin1(kind.docName);
    return "\n" + name + "\n" + name + "\n\n\n" + name + "\n" + name + " Window";
}

QIcon kindIcon(int kind)
{
    if (kind == kind::Source)
        return QIcon(QStringLiteral(":/petrel/icons/source.svg"));
    if (FindWindowKind(kind) != nullptr)
        return QIcon(QStringLiteral(":/petrel/icons/window.svg"));
    return QIcon(QStringLiteral(":/petrel/icons/petrel.svg"));
}

}  // namespace

SourceEditor::~SourceEditor() = default;

SearchDialogs::~SearchDialogs() = default;

CPetrelApp::CPetrelApp(QObject *parent) : QObject(parent), idle_([this] { return IdleStep(); })
{
    initIcons();
    // These three connections form a chain: a command wakes the idle scheduler, the scheduler's
    // idle signal asks the table for an update, and a finished update refreshes the status panes.
    connect(&commands_, &platform::CommandTable::executed, &idle_, &platform::IdleScheduler::wake);
    connect(&commands_, &platform::CommandTable::updated, this, &CPetrelApp::UpdateStatusPanes);
    connect(&idle_, &platform::IdleScheduler::idle, &commands_, &platform::CommandTable::requestUpdate);
    linkTimer_.setSingleShot(true);
    linkTimer_.setTimerType(Qt::PreciseTimer);
    connect(&linkTimer_, &QTimer::timeout, &idle_, &platform::IdleScheduler::wake);
    connect(&documents_, &platform::DocumentManager::viewCreated, this, &CPetrelApp::OnViewCreated);
    // A document is brought forward through the frame of its first view; without a view FrameOf
    // gives null, which ActivateFrame ignores.
    connect(&documents_, &platform::DocumentManager::activateRequested, this,
            [this](platform::Document *d) { ActivateFrame(FrameOf(d->firstView())); });
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CPetrelApp::~CPetrelApp()
{
    // The windows go first: views refer to their documents. What the
    // closing windows report is no longer of interest.
    if (mainFrame_ != nullptr) {
        mainFrame_->MdiArea()->disconnect(this);
        mainFrame_->disconnect(this);
    }
    mainFrame_.reset();
}

// The factories made in RegisterTemplates read sourceEditor_ when they run, so the editor may be
// set before or after they are registered. Until then they yield null.
void CPetrelApp::SetSourceEditor(std::unique_ptr<SourceEditor> editor) { sourceEditor_ = std::move(editor); }

// The order matters. Settings come before the processor type they supply, and templates and
// commands before the main window, whose constructor builds its menus from the table. The last
// workspace opens after a file named on the command line, and watches and radix data load after
// both.
bool CPetrelApp::InitInstance(const QStringList &arguments)
{
    settings_ = LoadSettings(profile_);
    radix_.Reset();
    recentFiles_ = LoadRecentList(profile_, RecentKind::Files);
    recentWorkspaces_ = LoadRecentList(profile_, RecentKind::Workspaces);
    simulator_.SetProcessorType(settings_.processorType);

    RegisterTemplates();
    BuildCommands();
    mainFrame_ = std::make_unique<CMainFrame>(commands_, profile_);
    mainFrame_->SetCanClose([this] { return SaveAllModified(); });
    connect(mainFrame_.get(), &CMainFrame::filesDropped, this, [this](const QStringList &paths) {
        for (const QString &path : paths)
            OpenSourceFile(path);
    });
    connect(mainFrame_->MdiArea(), &QMdiArea::subWindowActivated, this, &CPetrelApp::OnSubWindowActivated);

    // Files opened from the desktop come to the first instance; the source
    // type is registered again on every start, written only when it changed.
    instanceLink_ = std::make_unique<platform::InstanceLink>(
        kInstanceName, [this](const QStringList &paths) { OpenShellFiles(paths); });
    instanceLink_->listen();
    RegisterShellFileTypes(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                           QCoreApplication::applicationFilePath());

    // The window already has its normal rectangle from the profile; this flag, written by
    // SavePlacement, adds the maximized state.
    if (profile_.GetInt("WindowPlacement", "MainFrameZoomed", 0) != 0)
        mainFrame_->showMaximized();
    else
        mainFrame_->show();

    // A plain start opens no empty document; a named file opens when it can
    // be read.
    const QString named = arguments.value(0);
    if (!named.isEmpty()) {
        // A file that is there but cannot be read says why.
        const platform::FileRead read = platform::readFileHead(named.toStdString(), 0);
        // The read asks for 0 bytes, as just the result and its error number are used. ENOENT and
        // ENOTDIR both mean there is no such file, the second when a part of the path is not a
        // directory.
        if (read.ok())
            OpenSourceFile(QFileInfo(named).absoluteFilePath());
        else if (read.errorNumber == ENOENT || read.errorNumber == ENOTDIR)
            platform::showMessageBox("Petrel", "Unable to locate specified file: " + named.toStdString(),
                                     platform::IconKind::Warning);
        else
            platform::showMessageBox("Petrel",
                                     "Unable to open specified file: " + named.toStdString() + " (" +
                                         platform::readFailureText(read) + ")",
                                     platform::IconKind::Warning);
    }

    OpenLastWorkspace();
    // A source named on the command line came before the workspace: the
    // title names the workspace now, whether or not its file was there.
    if (!mainTitleText_.isEmpty())
        SetMainTitle(mainTitleText_);
    const std::string data = GetDataDirectory();
    if (watches_ != nullptr)
        watches_->Load(data);
    LoadRadixFile(radix_, data);
    commands_.update();
    return true;
}

void CPetrelApp::OpenShellFiles(const QStringList &paths)
{
    // An open document is found by comparing path text, so a relative path is made absolute first.
    for (const QString &path : paths)
        OpenSourceFile(QFileInfo(path).absoluteFilePath());
    if (mainFrame_ != nullptr)
        platform::bringToFront(*mainFrame_);
}

// Registers one template per entry of kWindowKinds, which the lookups by kind elsewhere in the
// class rely on. A factory in viewFactories_ must be there before this runs, because it is copied
// into the template; a kind without one gets an EmptyView.
void CPetrelApp::RegisterTemplates()
{
    for (const WindowKind &kind : kWindowKinds) {
        const int id = kind.templateId;
        platform::DocumentTemplate::DocumentFactory makeDocument;
        platform::DocumentTemplate::ViewFactory makeView;
        if (id == kind::Source) {
            makeDocument = [this]() -> std::unique_ptr<platform::Document> {
                return sourceEditor_ ? sourceEditor_->CreateDocument() : nullptr;
            };
            makeView = [this](platform::Document &d) -> QWidget * {
                return sourceEditor_ ? sourceEditor_->CreateView(d) : nullptr;
            };
            documents_.addTemplate(std::make_unique<SourceTemplate>(id, documentString(kind), makeDocument, makeView));
            continue;
        }
        makeDocument = [] { return std::make_unique<CBasicDoc>(); };
        if (id == kind::Output) {
            makeView = [this](platform::Document &d) -> QWidget * {
                auto *view = new COutputView(*this);
                connect(&d, &platform::Document::changed, view, &COutputView::OnUpdate);
                return view;
            };
        } else if (auto plugged = viewFactories_.find(id); plugged != viewFactories_.end()) {
            makeView = plugged->second;
        } else {
            makeView = [](platform::Document &d) -> QWidget * {
                auto *view = new EmptyView;
                connect(&d, &platform::Document::changed, view, qOverload<>(&QWidget::update));
                return view;
            };
        }
        documents_.addTemplate(
            std::make_unique<platform::DocumentTemplate>(id, documentString(kind), makeDocument, makeView));
    }
}

// Names an untitled document, wraps its new view in a frame, places the frame and, if it is to be
// visible, shows and activates it. Placement comes before showing, so the window does not first
// appear somewhere else.
void CPetrelApp::OnViewCreated(platform::Document *document, QWidget *view, bool visible)
{
    const int kind = document->docTemplate()->id();
    // Counts are kept per kind and start at 1: with a DocName of Watch the titles run Watch1,
    // Watch2.
    if (document->title().isEmpty())
        document->setTitle(document->docTemplate()->string(platform::DocumentTemplate::DocName) +
                           QString::number(++untitledCount_[kind]));
    auto *frame = new CChildFrame(kind, *document, view);
    frame->setWindowTitle(document->title());
    frame->setWindowIcon(kindIcon(kind));
    connect(document, &platform::Document::titleChanged, frame, &QWidget::setWindowTitle);
    // Added before placement, so the window count below includes this frame and has 1 taken off.
    mainFrame_->MdiArea()->addSubWindow(frame);

    // A workspace's window takes its entry's rectangle; any other the last
    // of its kind. An empty rectangle would hide the window: it is not used.
    std::optional<WindowRect> rect;
    // A pending workspace window wins over the profile. Without a placement key or a stored entry,
    // rect stays unset.
    if (loadingWorkspace_ && pendingWindow_) {
        rect = pendingWindow_->rect;
        frame->SetWorkspacePath(QString::fromStdString(pendingWindow_->path));
    } else if (const QByteArray key = frame->PlacementKey().toLatin1();
               !key.isEmpty() && profile_.Contains("WindowPlacement", key.constData())) {
        rect = ParseChildPlacement(profile_.GetString("WindowPlacement", key.constData()).toStdString());
    }
    if (rect && rect->width() > 0 && rect->height() > 0) {
        frame->SetNormalRect(*rect);
    } else if (kind == kind::Source) {
        // A source window without a kept place is made to work in: three
        // quarters of the client's size, cascaded below the windows already
        // open and kept in sight. The views of the chip keep the size of
        // their rows, where the area places them.
        const QSize client = mainFrame_->MdiArea()->viewport()->size();
        const QSize size(std::max(frame->width(), client.width() * 3 / 4),
                         std::max(frame->height(), client.height() * 3 / 4));
        // A 1200 by 800 client and a smaller frame give a size of 900 by 600 and a room of 200.
        // With 24 pixel title bars there are 200 / 24 + 1 = 9 places; three other windows put this
        // one at 72, and nine wrap it to 0. When no room is left, places is 1 and the offset 0.
        const int room = std::min(client.width() - size.width(), client.height() - size.height());
        const int step = std::max(frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame), 1);
        const int places = std::max(room, 0) / step + 1;
        const int others = static_cast<int>(mainFrame_->MdiArea()->subWindowList().size()) - 1;
        const int offset = std::max(others, 0) % places * step;
        frame->setGeometry(QRect(QPoint(offset, offset), size));
    }

    // A hidden view keeps its frame and place but is neither shown nor marked as activated.
    if (!visible)
        return;
    QMdiArea *area = mainFrame_->MdiArea();
    // The flag that GetWindowRecord stores applies when no other window is active; with one active
    // the new frame is just shown.
    if (area->activeSubWindow() == nullptr && !frame->FirstActivationDone() &&
        profile_.GetInt("WindowPlacement", "OpenClientMaximized", 0) != 0)
        frame->showMaximized();
    else
        frame->show();
    frame->SetFirstActivationDone();
    area->setActiveSubWindow(frame);
}

// Returns a snapshot in creation order, so callers can delete frames while walking it, as
// CloseAllDocuments does. Subwindows of other types are left out.
QList<CChildFrame *> CPetrelApp::ChildFrames() const
{
    QList<CChildFrame *> frames;
    if (mainFrame_ == nullptr)
        return frames;
    for (QMdiSubWindow *sub : mainFrame_->MdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto *frame = qobject_cast<CChildFrame *>(sub))
            frames.append(frame);
    return frames;
}

CChildFrame *CPetrelApp::FrameOf(QWidget *view) const
{
    if (view == nullptr)
        return nullptr;
    for (CChildFrame *frame : ChildFrames())
        if (frame->View() == view)
            return frame;
    return nullptr;
}

void CPetrelApp::ActivateFrame(CChildFrame *frame)
{
    if (frame == nullptr)
        return;
    mainFrame_->MdiArea()->setActiveSubWindow(frame);
    mainFrame_->activateWindow();
}

// Null unless a source view is active, so callers need no further type check.
QWidget *CPetrelApp::ActiveSourceView() const
{
    if (mainFrame_ == nullptr || sourceEditor_ == nullptr)
        return nullptr;
    QMdiSubWindow *active = mainFrame_->MdiArea()->activeSubWindow();
    QWidget *view = active != nullptr ? active->widget() : nullptr;
    return view != nullptr && sourceEditor_->IsSourceView(view) ? view : nullptr;
}

void CPetrelApp::OnSubWindowActivated()
{
    if (mainFrame_ == nullptr)
        return;
    QMdiSubWindow *active = mainFrame_->MdiArea()->activeSubWindow();
    // The others are switched off before the active one is switched on, so that two source views
    // are not active at once.
    if (sourceEditor_ != nullptr)
        for (CChildFrame *frame : ChildFrames())
            if (sourceEditor_->IsSourceView(frame->View()) && frame != active)
                sourceEditor_->SetActive(frame->View(), false);
    if (auto *frame = qobject_cast<CChildFrame *>(active)) {
        if (sourceEditor_ != nullptr && sourceEditor_->IsSourceView(frame->View()))
            sourceEditor_->SetActive(frame->View(), true);
        else if (frame->Document() != nullptr)
            SetMainTitle(frame->Document()->title());
    }
    commands_.requestUpdate();
}

void CPetrelApp::SetMainTitle(const QString &text)
{
    // Kept even without a window, and so that the title can be built again after workspacePath_
    // changes, as InitInstance does.
    mainTitleText_ = text;
    if (mainFrame_ != nullptr)
        mainFrame_->setWindowTitle(QString::fromStdString(CutExtension(CutDirectory(workspacePath_))) + " - " + text);
}

QString CPetrelApp::GetStatusText() const
{
    // A running simulator or assembler counts as busy; an absent assembler does not.
    const bool busy = simulator_.IsRunning() || (assembler_ != nullptr && assembler_->IsRunning());
    return busy ? QStringLiteral("Busy") : QStringLiteral("Ready");
}

void CPetrelApp::UpdateStatusPanes()
{
    if (mainFrame_ == nullptr)
        return;
    mainFrame_->SetStatusText(GetStatusText());
    mainFrame_->SetOverwritePane(sourceEditor_ != nullptr && sourceEditor_->OverwriteMode());
    if (QWidget *view = ActiveSourceView()) {
        const QPoint caret = sourceEditor_->Caret(view);
        mainFrame_->SetCaretPane(caret.y() + 1, caret.x() + 1);
    } else {
        mainFrame_->ClearCaretPane();
    }
}

platform::Document *CPetrelApp::FindSourceDocument(const std::string &path) const
{
    const QString wanted = QString::fromStdString(path);
    // Documents without a path are skipped, as they are not files yet and would match an empty
    // path.
    for (platform::Document *d : documents_.findTemplate(kind::Source)->documents())
        if (!d->path().isEmpty() && samePath(d->path(), wanted))
            return d;
    return nullptr;
}

// Brings a document that is already open to the front instead of loading it twice. Callers test
// the result for null to learn that nothing was opened.
platform::Document *CPetrelApp::OpenSourceFile(const QString &path)
{
    if (platform::Document *open = FindSourceDocument(path.toStdString())) {
        ActivateFrame(FrameOf(open->firstView()));
        return open;
    }
    // A document whose load failed is closed again by its template.
    return documents_.findTemplate(kind::Source)->openDocumentFile(path);
}

// Does nothing while the simulator names no file. An open document has its view updated first, so
// that it is current when it comes forward.
void CPetrelApp::ShowPCSource()
{
    const std::string path = simulator_.GetPCFileName();
    if (path.empty())
        return;
    if (platform::Document *open = FindSourceDocument(path)) {
        if (QWidget *view = open->firstView(); view != nullptr && sourceEditor_ != nullptr)
            sourceEditor_->Update(view);
        ActivateFrame(FrameOf(open->firstView()));
        return;
    }
    OpenSourceFile(QString::fromStdString(path));
}

void CPetrelApp::OpenSourceAtLine(const std::string &path, int line)
{
    if (path.empty())
        return;
    if (platform::Document *document = OpenSourceFile(QString::fromStdString(path)))
        ShowDocumentLine(document, line);
}

// A negative line leaves the scroll position alone but still activates the window. Lines count
// from 0, as JumpToSource passes them.
void CPetrelApp::ShowDocumentLine(platform::Document *document, int line)
{
    QWidget *view = document != nullptr ? document->firstView() : nullptr;
    if (view == nullptr)
        return;
    if (line >= 0 && sourceEditor_ != nullptr && sourceEditor_->IsSourceView(view))
        sourceEditor_->ScrollToLine(view, line);
    // repaint() draws at once, where update() would wait for the event loop.
    view->repaint();
    ActivateFrame(FrameOf(view));
}

void CPetrelApp::RefreshAllViews()
{
    documents_.updateAllViews();
    commands_.requestUpdate();
}

// An output window is opened when there is none. Its views are updated before ScrollToEnd, and a
// view with a selected line stays where it is.
void CPetrelApp::ShowOutputWindow()
{
    platform::DocumentTemplate *output = documents_.findTemplate(kind::Output);
    if (output->documents().isEmpty())
        OpenViewByName(QStringLiteral("Output"));
    for (platform::Document *d : output->documents()) {
        d->updateAllViews();
        for (QWidget *view : d->views())
            if (auto *outputView = qobject_cast<COutputView *>(view))
                outputView->ScrollToEnd();
    }
}

void CPetrelApp::ShowWatchWindow()
{
    platform::DocumentTemplate *watch = documents_.findTemplate(kind::Watch);
    if (watch->documents().isEmpty())
        OpenViewByName(QStringLiteral("Watch"));
    for (platform::Document *d : watch->documents())
        d->updateAllViews();
}

void CPetrelApp::AddWatch(const std::string &preset)
{
    if (addWatch_)
        addWatch_(preset);
}

void CPetrelApp::ShowFirstSourceView()
{
    const QList<platform::Document *> sources = documents_.findTemplate(kind::Source)->documents();
    QWidget *view = sources.isEmpty() ? nullptr : sources.first()->firstView();
    if (view == nullptr)
        return;
    if (sourceEditor_ != nullptr)
        sourceEditor_->Update(view);
    ActivateFrame(FrameOf(view));
}

// The empty path asks the template for a document that is not loaded from a file. The result is
// null for an unknown name.
platform::Document *CPetrelApp::OpenViewByName(const QString &docName)
{
    platform::DocumentTemplate *t = documents_.findTemplateByName(docName);
    return t != nullptr ? t->openDocumentFile(QString()) : nullptr;
}

// Saves modified sources in turn and stops at the first cancelled dialog or failed save; those
// saved before it stay saved.
bool CPetrelApp::SaveAllSources()
{
    for (platform::Document *d : documents_.findTemplate(kind::Source)->documents()) {
        if (!d->isModified())
            continue;
        QString path = d->path();
        if (path.isEmpty()) {
            path = sourceEditor_ != nullptr ? sourceEditor_->AskSavePath(mainFrame_.get()) : QString();
            if (path.isEmpty())
                return false;
        }
        if (!d->saveDocument(path))
            return false;
        // Path and flag change only after the save succeeded, so a document that failed still
        // counts as modified.
        d->setPath(path);
        d->setModified(false);
    }
    if (mainFrame_ != nullptr) {
        QString title = mainFrame_->windowTitle();
        // A trailing star is dropped with the space before it: "blink - main.a51 *" becomes "blink
        // - main.a51".
        if (title.endsWith(QLatin1Char('*'))) {
            title.chop(1);
            mainFrame_->setWindowTitle(title.trimmed());
        }
    }
    return true;
}

QString CPetrelApp::ActiveSourceFolder() const
{
    const CChildFrame *frame = FrameOf(ActiveSourceView());
    const platform::Document *document = frame != nullptr ? frame->Document() : nullptr;
    if (document == nullptr || document->path().isEmpty())
        return {};
    return QFileInfo(document->path()).absolutePath();
}

// Tries the active source's folder, then the last remembered one if it still exists, then the home
// directory.
QString CPetrelApp::DialogFolder() const
{
    if (QString folder = ActiveSourceFolder(); !folder.isEmpty())
        return folder;
    const QString last = profile_.GetString("Settings", "LastFolder");
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void CPetrelApp::RememberDialogFolder(const QString &path)
{
    // Cancelled dialogs pass an empty path, which must not wipe the stored folder.
    if (path.isEmpty())
        return;
    profile_.WriteString("Settings", "LastFolder", QFileInfo(path).absolutePath());
}

QString CPetrelApp::AskOpenFile(const char *suffix, const char *filter)
{
    const QString path =
        AskOpenPath(mainFrame_.get(), DialogFolder(), QString::fromLatin1(suffix), QString::fromLatin1(filter));
    RememberDialogFolder(path);
    return path;
}

QString CPetrelApp::AskSaveFile(const char *suffix, const char *filter)
{
    const QString path =
        AskSavePath(mainFrame_.get(), DialogFolder(), QString::fromLatin1(suffix), QString::fromLatin1(filter));
    RememberDialogFolder(path);
    return path;
}

void CPetrelApp::AddToRecentList(const std::string &path, RecentKind kind)
{
    RecentList &list = kind == RecentKind::Files ? recentFiles_ : recentWorkspaces_;
    list.Add(path);
    WriteRecentList(profile_, kind, list);
    commands_.requestUpdate();
}

void CPetrelApp::OpenRecentEntry(int n, RecentKind kind)
{
    // A copy, because AddToRecentList changes the list it came from. The entry is added again only
    // when it could be opened.
    const std::string entry = (kind == RecentKind::Files ? recentFiles_ : recentWorkspaces_).Entry(n);
    if (entry.empty())
        return;
    if (kind == RecentKind::Files) {
        if (OpenSourceFile(QString::fromStdString(entry)) != nullptr)
            AddToRecentList(entry, kind);
        return;
    }
    if (OpenWorkspace(entry))
        AddToRecentList(entry, kind);
}

void CPetrelApp::ShowSimulatorMessages()
{
    for (const SessionMessage &message : simulator_.TakeMessages())
        platform::showMessageBox("Petrel", message.text, platform::IconKind::Warning);
}

// Asks once, before anything is torn down; false leaves everything open. Deleting the frames does
// not go through closeEvent, so the user is not asked again for each view. The frames go before
// the document, since their views refer to it.
bool CPetrelApp::CloseDocument(platform::Document *document)
{
    if (!document->canClose())
        return false;
    // A copy of the list, as deleting a frame deletes its view while the loop runs.
    const QList<QWidget *> views = document->views();
    for (QWidget *view : views)
        delete FrameOf(view);
    documents_.discardDocument(document);
    return true;
}

// Asks nothing and drops unsaved changes, so callers must have dealt with those first. Frames go
// before documents because views refer to them.
void CPetrelApp::CloseAllDocuments()
{
    for (CChildFrame *frame : ChildFrames())
        delete frame;
    for (platform::Document *d : documents_.allDocuments())
        documents_.discardDocument(d);
}

// The area starts at 0, 0 because frame geometry is relative to the viewport. Frames for which
// ArrangedRect gives no rectangle stay put, and SetNormalRect lets a maximized or minimized one
// keep its state.
void CPetrelApp::ArrangeWindows()
{
    const QSize client = mainFrame_->MdiArea()->viewport()->size();
    const WindowRect area{0, 0, client.width(), client.height()};
    for (CChildFrame *frame : ChildFrames())
        if (const std::optional<WindowRect> rect = ArrangedRect(frame->Kind(), frame->Metrics(), area))
            frame->SetNormalRect(*rect);
}

}  // namespace petrel
