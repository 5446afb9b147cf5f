#pragma once
// The main IDE started offscreen with the installation's keyword files in
// its installation folder, and the source files of a test in the scratch
// folder.

#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/private_messages.h"

#include "ide_fixture.h"

#include <QTest>

namespace plover51::test {

class EditorTest : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        const std::filesystem::path data = std::filesystem::path(SUITE_SOURCE_DIR) / "plover51/editor/data";
        for (const char *name : {"default.kwd", "c.kwd", "assembly.kwd"})
            std::filesystem::copy_file(data / name, install(name));
    }

    QString file(const std::string &name, const std::string &text = "\n")
    {
        suite_test::ScratchDir::writeFile(scratch / name, text);
        return QString::fromStdString(scratch / name);
    }
    ZSourceDoc *open(const QString &path)
    {
        return qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(path));
    }
    static ZSourceView *viewOf(ZSourceDoc *document)
    {
        return document != nullptr ? qobject_cast<ZSourceView *>(document->firstView()) : nullptr;
    }
    // The messages of that number that reach the frame's handler or, for
    // the project manager's, that bar: their texts, or the path of the
    // document they carry.
    std::vector<std::string> &watch(unsigned id)
    {
        auto record = [this](const platform::Message &m) {
            const std::string *text = messageText(m);
            const auto *payload = platform::payloadAs<DocumentPayload>(m);
            std::string seen = "-";
            if (text != nullptr)
                seen = *text;
            else if (payload != nullptr && payload->document)
                seen = payload->document->path().toStdString();
            watched_[m.id].push_back(seen);
            return std::intptr_t(0);
        };
        const FrameMessage *row = findFrameMessage(id);
        if (row == nullptr || row->route != FrameRoute::ProjectManager) {
            frame().dispatcher().setHandler(id, record);
        } else if (projectManager_ == platform::NoWindow) {
            projectManager_ = router->registerWindow(&projectManagerWindow_, record);
            frame().dispatcher().setProjectManager(projectManager_);
        }
        return watched_[id];
    }

private:
    std::map<unsigned, std::vector<std::string>> watched_;
    QObject projectManagerWindow_;
    platform::WindowHandle projectManager_ = platform::NoWindow;
};

}  // namespace plover51::test
