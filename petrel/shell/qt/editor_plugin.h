// The source editor in the shell: source documents and their self-painted
// views, connected to the program's simulator session, settings, assembler
// and Find in Files.
//
//     app.SetSourceEditor(std::make_unique<EditorPlugin>(app));
#pragma once

#include "petrel/editor/qt/qt_editor_environment.h"
#include "petrel/editor/qt/source_view_host.h"
#include "petrel/editor/simulator_session.h"
#include "petrel/shell/qt/source_editor.h"

namespace petrel {

class CPetrelApp;

// Joins the shell's SourceEditor interface to the editor's own classes: the program calls in
// through the overrides, and the editor calls back out through environment_ for its settings and
// through host_ for dialogs, jobs and the session. Views pass through as plain QWidget pointers,
// so the interface names no editor view types.
class EditorPlugin : public SourceEditor {
public:
    // Keeps a reference to app, as environment_ and host_ do, so the program must outlive the
    // plugin.
    explicit EditorPlugin(CPetrelApp &app);
    ~EditorPlugin() override;

    std::unique_ptr<platform::Document> CreateDocument() override;
    QWidget *CreateView(platform::Document &document) override;
    bool IsSourceView(const QWidget *view) const override;

    bool HandlesCommand(int id) const override;
    bool IsCommandEnabled(QWidget *view, int id) const override;
    void RunCommand(QWidget *view, int id) override;

    void SetActive(QWidget *view, bool active) override;
    void Update(QWidget *view) override;
    void ScrollToLine(QWidget *view, int line) override;
    bool AutoScroll(QWidget *view, bool waiting) override;
    QPoint Caret(const QWidget *view) const override;
    std::string WordAtCaret(const QWidget *view) const override;
    // Takes no view: the mode is read from environment_ and is the same for all source views.
    bool OverwriteMode() const override { return environment_.overwriteMode(); }
    QString AskSavePath(QWidget *parent) override;

private:
    // The editor's settings are the program's.
    class Environment : public QtEditorEnvironment {
    public:
        explicit Environment(CPetrelApp &app) : app_(app) {}
        int tabWidth() const override;
        int fontSize() const override;

    private:
        CPetrelApp &app_;
    };

    // What the views ask of the program.
    class Host : public SourceViewHost {
    public:
        explicit Host(CPetrelApp &app);
        // Points at a member of this host: callers share one session, never null, and must not
        // delete it or use it after the plugin is gone.
        DebugSession *session() override { return &session_; }
        void setMainTitle(const std::string &text) override;
        void refreshAllViews() override;
        bool assemblerIdle() const override;
        bool findInFilesIdle() const override;
        bool saveAllSources() override;
        void startAssembler(const std::string &path) override;
        void findInFiles(const std::string &preset) override;
        void addWatch(const std::string &preset) override;
        bool runFindDialog(const std::string &preset) override;
        void runReplaceDialog(CEditorView &view, const std::string &preset) override;
        SearchRequest lastSearch() const override;
        std::string dialogFolder() const override;
        void folderChosen(const std::string &path) override;

    private:
        // Declared ahead of session_, so the reference is bound before session_ is built.
        CPetrelApp &app_;
        SimulatorSession session_;
    };

    CPetrelApp &app_;
    // Members are destroyed in reverse order, so host_ and its session go before environment_.
    Environment environment_;
    Host host_;
};

}  // namespace petrel
