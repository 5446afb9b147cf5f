#pragma once
// The main IDE with every part the program makes, started offscreen as the
// IDE fixture starts it.

#include "plover51/editor/source_view.h"
#include "plover51/program_parts.h"
#include "plover51/shell/document_lookup.h"

#include "ide_fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>
#include <string>

namespace plover51::test {

class ProgramTest : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        configure = [this](IdeHooks &) { parts = std::make_unique<ProgramParts>(*app); };
        releaseParts = [this] { parts.reset(); };
    }
    // A session a test left goes before the program: the target is reset.
    void TearDown() override
    {
        if (app && app->mainFrame() != nullptr && frame().IdeMode() == 1)
            frame().SetIdeMode(0);
        IdeTest::TearDown();
    }

    // The editor of an open file; null when the file is not open.
    ZSourceView *viewOf(const std::string &path)
    {
        platform::Document *document = nullptr;
        if (!FindOpenDocument(app->documents(), QString::fromStdString(path), document))
            return nullptr;
        return qobject_cast<ZSourceView *>(GetFirstView(*document));
    }

    // The file's window made the active one, its caret at the line's start.
    void caretTo(const std::string &path, int line)
    {
        ZSourceView *view = viewOf(path);
        ASSERT_NE(view, nullptr) << path;
        for (QMdiSubWindow *child : frame().mdiArea()->subWindowList())
            if (child->widget() == view)
                frame().mdiArea()->setActiveSubWindow(child);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        view->setCursorPosition(line - 1, 0);
    }

    std::unique_ptr<ProgramParts> parts;
};

}  // namespace plover51::test
