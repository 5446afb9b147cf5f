/*
 * Tests how file paths become documents with views. The manager asks its templates how well they
 * match a path, and the best one makes the document, has it read the file and builds a view;
 * signals tell of new views, activation, opening and closing. A document lives as long as it has a
 * view, and the loss of the last one closes it. The Program fixture sets up one template with a
 * filter and one without, and records the signals for the tests to compare.
 */
#include "platform/qt/document_manager.h"
#include "platform/qt/gui_test_support.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A document whose steps a test can make fail.
class TextDocument : public Document {
public:
    // These switches are static because the template makes the documents itself, so a test has no
    // object to set them on before the file is opened. They outlast a test, which is why Program's
    // constructor resets them.
    static inline bool openFails = false;
    static inline bool refuseClose = false;
    // The text is set before the result is given, so a successful open can be traced to the path
    // it was asked for.
    bool openDocument(const QString &path) override
    {
        text = "read " + path;
        return !openFails;
    }
    bool canClose() override { return !refuseClose; }
    QString text;
};

// A manager with two templates and a record of its signals. The views belong to this fixture,
// which deletes them while the manager is still alive. A test that deletes a view itself must take
// it out of the list, or it would be deleted twice.
struct Program {
    DocumentManager manager;
    DocumentTemplate *source = nullptr;
    DocumentTemplate *output = nullptr;
    std::vector<std::pair<Document *, QWidget *>> views;
    std::vector<Document *> activated, opened, closing;

    Program()
    {
        TextDocument::openFails = false;
        TextDocument::refuseClose = false;
        // The string holds seven fields split by line feeds. Counted from 0, field 1 is the
        // document name, 3 the filter text, 4 the extensions and 6 the name of the file type;
        // field 0 is empty here.
        source = &manager.addTemplate(std::make_unique<DocumentTemplate>(
            112,
            "\nAssemblyFile\nAssembly File\nAssembly Files (*.asm; *.src; *.inc)\n.asm;*.src;.inc\nAsmType\nAssembly "
            "File",
            [] { return std::make_unique<TextDocument>(); }, [](Document &d) { return new QLabel(d.title()); }));
        // Fields 3 and 4 are empty, so this kind has no extensions and claims no file as its own.
        output = &manager.addTemplate(std::make_unique<DocumentTemplate>(
            102, "\nOutput\nOutput\n\n\nOutput\nOutput Window", [] { return std::make_unique<Document>(); },
            [](Document &) { return new QLabel; }));
        QObject::connect(&manager, &DocumentManager::viewCreated,
                         [this](Document *d, QWidget *v, bool) { views.emplace_back(d, v); });
        QObject::connect(&manager, &DocumentManager::activateRequested,
                         [this](Document *d) { activated.push_back(d); });
        QObject::connect(&manager, &DocumentManager::documentOpened, [this](Document *d) { opened.push_back(d); });
        QObject::connect(&manager, &DocumentManager::documentClosing, [this](Document *d) { closing.push_back(d); });
    }
    ~Program()
    {
        for (auto &[d, v] : views)
            delete v;
    }
};

}  // namespace

TEST(DocumentTemplate, StringsExtensionsAndMatching)
{
    guitest::application();
    Program p;
    EXPECT_EQ(p.source->string(DocumentTemplate::DocName), "AssemblyFile");
    EXPECT_EQ(p.source->string(DocumentTemplate::FilterName), "Assembly Files (*.asm; *.src; *.inc)");
    EXPECT_EQ(p.source->string(DocumentTemplate::FileTypeName), "Assembly File");
    // The extensions are written as ".asm;*.src;.inc", with and without a star; the star is
    // dropped.
    EXPECT_EQ(p.source->extensions(), (QStringList{".asm", ".src", ".inc"}));
    EXPECT_TRUE(p.output->extensions().isEmpty());
    // A field number past the end of the string gives an empty text.
    EXPECT_EQ(p.output->string(DocumentTemplate::Field(9)), "");

    using M = DocumentTemplate::Match;
    struct Case {
        const char *path;
        M source, output;
    };
    // The extension is compared without regard to case and taken from the file name alone: the dot
    // in "/w.asm/noext" belongs to the folder. A template without a filter rates all four paths as
    // MaybeForeign.
    const Case cases[] = {
        {"/w/x.SRC", M::Native, M::MaybeForeign},
        {"/w/x.asm", M::Native, M::MaybeForeign},
        {"/w/x.c", M::MaybeForeign, M::MaybeForeign},
        {"/w.asm/noext", M::MaybeForeign, M::MaybeForeign},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(p.source->match(c.path, nullptr), c.source) << c.path;
        EXPECT_EQ(p.output->match(c.path, nullptr), c.output) << c.path;
    }
    Document *doc = p.manager.openDocumentFile("/w/a.asm");
    Document *open = nullptr;
    // An open document outranks a matching extension, and it is handed back through the second
    // argument. That argument may be null, as in the calls above.
    EXPECT_EQ(p.source->match("/w/a.asm", &open), M::AlreadyOpen);
    EXPECT_EQ(open, doc);
    EXPECT_EQ(p.source->match("/w/A.asm", nullptr), M::Native);  // another file on Linux
}

TEST(DocumentManager, OpensThroughTheBestTemplateAndActivatesAnOpenDocument)
{
    guitest::application();
    Program p;
    Document *doc = p.manager.openDocumentFile("/w/main.src");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->docTemplate(), p.source);
    EXPECT_EQ(static_cast<TextDocument *>(doc)->text, "read /w/main.src");
    EXPECT_EQ(doc->path(), "/w/main.src");
    EXPECT_EQ(doc->title(), "main.src");
    EXPECT_FALSE(doc->isModified());
    ASSERT_EQ(p.views.size(), 1u);
    EXPECT_EQ(p.views[0].first, doc);
    EXPECT_EQ(doc->firstView(), p.views[0].second);
    EXPECT_EQ(p.opened, std::vector<Document *>{doc});

    // Opening the same path again returns the document already there and asks for its activation;
    // no second view is made.
    EXPECT_EQ(p.manager.openDocumentFile("/w/main.src"), doc);
    EXPECT_EQ(p.activated, std::vector<Document *>{doc});
    EXPECT_EQ(p.views.size(), 1u);
    EXPECT_EQ(p.manager.findOpenDocument("/w/main.src"), doc);
    EXPECT_EQ(p.manager.findOpenDocument("/w/other.src"), nullptr);

    // A kind without a filter takes what nobody claims natively, in template order.
    Document *foreign = p.manager.openDocumentFile("/w/notes.txt");
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(foreign->docTemplate(), p.source);

    // Each new document of a kind is one more window.
    Document *out1 = p.manager.findTemplateByName("Output")->openDocumentFile({});
    // An empty path makes a new document without a file, so there is no open one to find and the
    // two calls give different objects.
    Document *out2 = p.manager.findTemplateByName("Output")->openDocumentFile({});
    EXPECT_NE(out1, out2);
    EXPECT_EQ(p.manager.findTemplate(102)->documents(), (QList<Document *>{out1, out2}));
    // The four are main.src, notes.txt and the two outputs.
    EXPECT_EQ(p.manager.documents().size(), 4);
    // Template names are compared with regard to case.
    EXPECT_EQ(p.manager.findTemplateByName("output"), nullptr);
}

TEST(DocumentManager, AFailedOpenLeavesNoDocument)
{
    guitest::application();
    Program p;
    TextDocument::openFails = true;
    // The document is given up when openDocument() returns false, before a view is built or the
    // opening is announced.
    EXPECT_EQ(p.manager.openDocumentFile("/w/bad.asm"), nullptr);
    EXPECT_TRUE(p.manager.allDocuments().isEmpty());
    EXPECT_TRUE(p.views.empty());
    EXPECT_TRUE(p.opened.empty());
}

TEST(DocumentManager, ADocumentClosesWithItsLastViewAndAsksBeforeClosing)
{
    guitest::application();
    Program p;
    // QPointer turns null when the object is destroyed, which lets the test see the deletion
    // itself and not just the closing.
    QPointer<Document> doc = p.manager.openDocumentFile("/w/a.asm");
    auto *second = new QLabel;
    doc->addView(second);
    int changes = 0;
    QObject::connect(doc, &Document::changed, [&](QObject *, int hint) { changes += hint; });
    p.manager.updateAllViews();
    doc->updateAllViews(nullptr, 5);
    // The hints are added up, so a total of 5 means that the manager's own call, made without a
    // hint, adds nothing.
    EXPECT_EQ(changes, 5);

    delete p.views[0].second;
    // The fixture's destructor must not meet the view just deleted. The second view was made by
    // the test, which deletes it below.
    p.views.clear();
    EXPECT_EQ(p.manager.allDocuments().size(), 1);
    delete second;
    EXPECT_TRUE(p.manager.allDocuments().isEmpty());
    EXPECT_EQ(p.closing.size(), 1u);
    // A closed document leaves the list at once, but its object goes by deferred deletion. No
    // event loop runs here, so those events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(doc.isNull());

    Document *a = p.manager.openDocumentFile("/w/b.asm");
    Document *b = p.manager.openDocumentFile("/w/c.asm");
    TextDocument::refuseClose = true;
    EXPECT_FALSE(p.manager.closeDocument(a));
    // The refusal holds for both documents, as the switch is shared, and neither may be closed.
    EXPECT_FALSE(p.manager.closeAllDocuments());
    EXPECT_EQ(p.manager.allDocuments().size(), 2);
    TextDocument::refuseClose = false;
    EXPECT_TRUE(p.manager.closeAllDocuments());
    EXPECT_TRUE(p.manager.allDocuments().isEmpty());
    (void)b;
}

TEST(Document, SignalsChangesOfItsState)
{
    guitest::application();
    Document doc;
    QStringList seen;
    QObject::connect(&doc, &Document::modifiedChanged, [&](bool m) { seen << (m ? "modified" : "clean"); });
    QObject::connect(&doc, &Document::titleChanged, [&](const QString &t) { seen << "title " + t; });
    QObject::connect(&doc, &Document::pathChanged, [&](const QString &p) { seen << "path " + p; });
    doc.setModified(true);
    // Setting the same state again sends no signal, so "modified" appears once in the list.
    doc.setModified(true);
    // Setting the path leaves the title alone: the title signal comes from the separate call that
    // follows.
    doc.setPath("/w/x.a51");
    doc.setTitle("x.a51");
    doc.setModified(false);
    EXPECT_EQ(seen, (QStringList{"modified", "path /w/x.a51", "title x.a51", "clean"}));
}
