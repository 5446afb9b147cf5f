/*
 * Connects the source editor to the shell. The application asks the plugin for documents and views
 * and passes it commands by view; calls the editor makes in return go through Host, which forwards
 * them to the application, and Environment, which reads its settings. A view pointer may be null
 * or of another type, and such calls do nothing or return an empty result. Views are given a
 * pointer to host_ and documents a callback into the plugin, so the plugin has to outlive them.
 */
#include "petrel/shell/qt/editor_plugin.h"

#include "petrel/editor/command_ids.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/editor/qt/save_dialog.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/child_frame.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/qt/source_document.h"

namespace petrel {

namespace {

CEditorView *editorView(QWidget *view) { return qobject_cast<CEditorView *>(view); }

}  // namespace

int EditorPlugin::Environment::tabWidth() const { return app_.GetSettings().tabWidth; }

int EditorPlugin::Environment::fontSize() const { return app_.GetSettings().fontSize; }

EditorPlugin::Host::Host(CPetrelApp &app) : app_(app), session_(app.Simulator()) {}

void EditorPlugin::Host::setMainTitle(const std::string &text) { app_.SetMainTitle(QString::fromStdString(text)); }

void EditorPlugin::Host::refreshAllViews() { app_.RefreshAllViews(); }

// startAssembler needs an assembler to exist; a false result here covers the case where there is
// none.
bool EditorPlugin::Host::assemblerIdle() const { return app_.Assembler() != nullptr && !app_.Assembler()->IsRunning(); }

// Having no search object counts as idle, the reverse of assemblerIdle().
bool EditorPlugin::Host::findInFilesIdle() const
{
    return app_.FindInFiles() == nullptr || !app_.FindInFiles()->IsRunning();
}

bool EditorPlugin::Host::saveAllSources() { return app_.SaveAllSources(); }

void EditorPlugin::Host::startAssembler(const std::string &path) { app_.Assembler()->Start(path); }

void EditorPlugin::Host::findInFiles(const std::string &preset) { app_.FindInFilesCommand(preset); }

void EditorPlugin::Host::addWatch(const std::string &preset) { app_.AddWatch(preset); }

bool EditorPlugin::Host::runFindDialog(const std::string &preset)
{
    return app_.Searches() != nullptr && app_.Searches()->RunFind(preset);
}

void EditorPlugin::Host::runReplaceDialog(CEditorView &view, const std::string &preset)
{
    if (app_.Searches() != nullptr)
        app_.Searches()->RunReplace(view, preset);
}

// A default-made request is returned while there are no search dialogs.
SearchRequest EditorPlugin::Host::lastSearch() const
{
    return app_.Searches() != nullptr ? app_.Searches()->LastSearch() : SearchRequest{};
}

EditorPlugin::EditorPlugin(CPetrelApp &app) : app_(app), environment_(app), host_(app) {}

EditorPlugin::~EditorPlugin() = default;

std::unique_ptr<platform::Document> EditorPlugin::CreateDocument()
{
    return std::make_unique<SourceDocument>(environment_, [this] { return AskSavePath(app_.MainFrame()); });
}

QWidget *EditorPlugin::CreateView(platform::Document &document)
{
    auto *source = qobject_cast<SourceDocument *>(&document);
    if (source == nullptr)
        return nullptr;
    auto *view = new CEditorView(source->Editor(), &host_);
    // The view is the connection's context, so Qt drops the connection when the view is destroyed
    // and the lambda is not called on a dead view.
    QObject::connect(&document, &platform::Document::changed, view, [view] { view->OnUpdate(); });
    return view;
}

bool EditorPlugin::IsSourceView(const QWidget *view) const
{
    return qobject_cast<const CEditorView *>(view) != nullptr;
}

bool EditorPlugin::HandlesCommand(int id) const { return id == command::SaveAs || CEditorView::handlesCommand(id); }

// The shell's own conditions come on top of the editor's: Find and Replace need the search
// dialogs, FindInFiles its search object. AddWatch depends on the application alone once the view
// is known to be an editor.
bool EditorPlugin::IsCommandEnabled(QWidget *view, int id) const
{
    CEditorView *editor = editorView(view);
    if (editor == nullptr)
        return false;
    switch (id) {
    case command::SaveAs: return true;
    case cmd::Find:
    case cmd::Replace: return app_.Searches() != nullptr && editor->isCommandEnabled(id);
    case cmd::AddWatch: return app_.CanAddWatch();
    case cmd::FindInFiles: return app_.FindInFiles() != nullptr && editor->isCommandEnabled(id);
    default: return editor->isCommandEnabled(id);
    }
}

// Finds the document through the view's frame, and checks IsCommandEnabled again so that a stale
// request for a disabled command does nothing.
void EditorPlugin::RunCommand(QWidget *view, int id)
{
    CEditorView *editor = editorView(view);
    CChildFrame *frame = app_.FrameOf(view);
    auto *document = frame != nullptr ? qobject_cast<SourceDocument *>(frame->Document()) : nullptr;
    if (editor == nullptr || document == nullptr || !IsCommandEnabled(view, id))
        return;
    if (id == command::SaveAs) {
        const QString path = AskSavePath(app_.MainFrame());
        // An empty path leaves the document and the title as they are, and a failed save leaves
        // the title.
        if (!path.isEmpty() && document->saveDocument(path))
            app_.SetMainTitle(document->title());
    } else {
        editor->runCommand(id);
    }
    // The view may have saved its document under a new name.
    document->SyncFromEditor();
}

void EditorPlugin::SetActive(QWidget *view, bool active)
{
    if (CEditorView *editor = editorView(view))
        editor->setActive(active);
}

void EditorPlugin::Update(QWidget *view)
{
    if (CEditorView *editor = editorView(view))
        editor->OnUpdate();
}

void EditorPlugin::ScrollToLine(QWidget *view, int line)
{
    if (CEditorView *editor = editorView(view))
        editor->ScrollToLine(line);
}

// Serves two questions. With waiting set it reports whether a mouse selection is in progress and
// no print is running, without scrolling; otherwise it does one scroll step and returns the
// editor's answer.
bool EditorPlugin::AutoScroll(QWidget *view, bool waiting)
{
    CEditorView *editor = editorView(view);
    if (editor == nullptr)
        return false;
    if (waiting)
        return editor->editor().mouseSelecting() && !editor->isPrinting();
    return editor->autoScrollStep();
}

std::string EditorPlugin::WordAtCaret(const QWidget *view) const
{
    const auto *editor = qobject_cast<const CEditorView *>(view);
    return editor != nullptr ? editor->editor().wordAtCaret() : std::string();
}

// x is the column and y the line, both counted from 0; UpdateStatusPanes adds 1 to each for
// display. A view of another type gives 0, 0, the same as the start of the text.
QPoint EditorPlugin::Caret(const QWidget *view) const
{
    const auto *editor = qobject_cast<const CEditorView *>(view);
    if (editor == nullptr)
        return {};
    const TextPosition caret = editor->editor().caret();
    return {caret.column, caret.line};
}

std::string EditorPlugin::Host::dialogFolder() const { return app_.DialogFolder().toStdString(); }

void EditorPlugin::Host::folderChosen(const std::string &path) { app_.RememberDialogFolder(QString::fromStdString(path)); }

QString EditorPlugin::AskSavePath(QWidget *parent)
{
    const QString path = QString::fromStdString(askSourceSavePath(parent, app_.DialogFolder().toStdString()));
    // RememberDialogFolder ignores an empty path, so a cancelled dialog keeps the last folder.
    app_.RememberDialogFolder(path);
    return path;
}

}  // namespace petrel
