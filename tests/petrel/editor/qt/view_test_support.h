#pragma once
// A source view on screen (offscreen) over a real document, with the Qt
// clipboard, and stand-ins for the program parts it calls that are not built
// yet: the simulator session and the program's hooks. Both record what the
// view asked of them.

#include "petrel/editor/editor_test_support.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/editor/qt/qt_editor_environment.h"
#include "petrel/editor/qt/source_view_host.h"
#include "platform/qt/gui_test_support.h"

#include <QTest>

#include <memory>
#include <set>
#include <utility>

namespace petrel::test {

class QtSettings : public QtEditorEnvironment {
public:
    int tabWidth() const override { return tabWidth_; }
    int fontSize() const override { return fontSize_; }
    int tabWidth_ = 8;
    int fontSize_ = 10;
};

// The simulator session as far as the view sees it; breakpoints toggle as
// the session's do.
class SessionStandIn : public DebugSession {
public:
    bool started() const override { return started_; }
    bool running() const override { return running_; }
    bool knowsSourceFiles() const override { return knowsSources_; }
    bool hasBreakpoint(const std::string &path, int line) const override
    {
        for (const auto &[file, at] : breakpoints_) {
            if (samePath(file, path) && at == line)
                return true;
        }
        return false;
    }
    bool hasBreakpoints() const override { return !breakpoints_.empty(); }
    std::string pcSourcePath() const override { return pcPath_; }
    int pcLine() const override { return pcLine_; }
    void stop() override
    {
        calls_.push_back("stop");
        started_ = false;
    }
    void toggleBreakpoint(const std::string &path, int line) override
    {
        calls_.push_back("toggle " + path + ":" + std::to_string(line));
        if (!breakpoints_.erase({path, line}))
            breakpoints_.insert({path, line});
    }
    void clearBreakpoints() override
    {
        calls_.push_back("clear");
        breakpoints_.clear();
    }
    void runToCursor(const std::string &path, int line) override
    {
        calls_.push_back("run to " + path + ":" + std::to_string(line));
        running_ = runKeepsGoing_;
    }

    bool started_ = true;
    bool running_ = false;
    bool knowsSources_ = true;
    bool runKeepsGoing_ = false;  // a run command leaves the session running
    std::set<std::pair<std::string, int>> breakpoints_;
    std::string pcPath_;
    int pcLine_ = 0;
    std::vector<std::string> calls_;
};

class HostStandIn : public SourceViewHost {
public:
    DebugSession *session() override { return session_; }
    void setMainTitle(const std::string &text) override { title_ = text; }
    void refreshAllViews() override { calls_.push_back("refresh"); }
    bool assemblerIdle() const override { return assemblerIdle_; }
    bool findInFilesIdle() const override { return findInFilesIdle_; }
    bool saveAllSources() override
    {
        calls_.push_back("save all");
        return saveAll_;
    }
    void startAssembler(const std::string &path) override { calls_.push_back("assemble " + path); }
    bool runFindDialog(const std::string &preset) override
    {
        calls_.push_back("find dialog " + preset);
        return findOk_;
    }
    void runReplaceDialog(CEditorView &view, const std::string &preset) override
    {
        calls_.push_back("replace dialog " + preset);
        replaceSelectionSeen_ = view.editor().hasSelection();
    }
    void findInFiles(const std::string &preset) override { calls_.push_back("find in files " + preset); }
    void addWatch(const std::string &preset) override { calls_.push_back("add watch " + preset); }
    SearchRequest lastSearch() const override { return search_; }

    DebugSession *session_ = nullptr;
    std::string title_;
    bool assemblerIdle_ = true;
    bool findInFilesIdle_ = true;
    bool saveAll_ = true;
    bool findOk_ = true;
    bool replaceSelectionSeen_ = true;
    SearchRequest search_;
    std::vector<std::string> calls_;
};

class ViewTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        guitest::application();
        makeView();
    }
    // A new document and view, with the session and program as they are now.
    void makeView()
    {
        view_.reset();
        doc_ = std::make_unique<CEditorDoc>(environment_);
        host_.session_ = &session_;
        view_ = std::make_unique<CEditorView>(*doc_, &host_);
        view_->resize(640, 400);
        view_->show();
        view_->setActive(true);
    }
    void TearDown() override
    {
        view_.reset();
        doc_.reset();
        EditorTest::TearDown();
    }

    // A text with the caret at (column, line).
    void start(const std::string &text, TextPosition caret = {}, std::optional<TextPosition> anchor = {})
    {
        doc_->ReadText(text);
        view_->editor().select(anchor.value_or(caret), caret);
    }

    QtSettings environment_;
    SessionStandIn session_;
    HostStandIn host_;
    std::unique_ptr<CEditorDoc> doc_;
    std::unique_ptr<CEditorView> view_;
};

}  // namespace petrel::test
