#pragma once
// A source view on screen (offscreen) over a real document, with the Qt
// clipboard and the real simulator session, and a stand-in for the program's
// hooks (its shell is not built yet) that records what the view asked.

#include "petrel/editor/editor_test_support.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/editor/qt/qt_editor_environment.h"
#include "petrel/editor/qt/source_view_host.h"
#include "petrel/editor/simulator_session.h"
#include "petrel/sim/program.h"
#include "platform/qt/gui_test_support.h"

#include <QTest>

#include <memory>

namespace petrel::test {

class QtSettings : public QtEditorEnvironment {
public:
    int tabWidth() const override { return tabWidth_; }
    int fontSize() const override { return fontSize_; }
    int tabWidth_ = 8;
    int fontSize_ = 10;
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
        newSession();
        makeView();
    }
    // A new document and view, with the session and program as they are now.
    void makeView()
    {
        view_.reset();
        doc_ = std::make_unique<CEditorDoc>(environment_);
        host_.session_ = session_.get();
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

    // A simulator that has seen no program.
    void newSession()
    {
        simulator_ = std::make_unique<CSimulator>();
        session_ = std::make_unique<SimulatorSession>(*simulator_);
        host_.session_ = session_.get();
    }
    // An assembly of the files, as the assembler loads them, and a started session.
    void assembleAndStart(const std::vector<petrel::testing::SourceFile> &files)
    {
        petrel::testing::assemble(*simulator_, files);
        simulator_->Start();
    }

    // A text with the caret at (column, line).
    void start(const std::string &text, TextPosition caret = {}, std::optional<TextPosition> anchor = {})
    {
        doc_->ReadText(text);
        view_->editor().select(anchor.value_or(caret), caret);
    }

    QtSettings environment_;
    std::unique_ptr<CSimulator> simulator_;
    std::unique_ptr<SimulatorSession> session_;
    HostStandIn host_;
    std::unique_ptr<CEditorDoc> doc_;
    std::unique_ptr<CEditorView> view_;
};

}  // namespace petrel::test
