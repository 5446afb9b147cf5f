// The six templates of the main IDE: which one opens a path, and the one
// error document.

#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/multi_doc_template.h"

#include <QFile>

#include "ide_fixture.h"

using namespace plover51;
using namespace plover51::test;
using Match = platform::DocumentTemplate::Match;

namespace {

// A build error listing as the Output bar's document will hold it: the
// file's text; a file that cannot be read fails.
class ErrorListing : public platform::Document {
public:
    // The text is replaced only once the file is open, so a failed open keeps the previous
    // listing. The last test relies on this.
    bool openDocument(const QString &path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = file.readAll();
        return true;
    }
    QByteArray text;
};

class TemplateTest : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        configure = [](IdeHooks &hooks) {
            // Each call hands a new document to the caller, who owns it. The hook is set through
            // configure, so it has to be assigned before start().
            hooks.editor.errorDocuments = [] { return std::make_unique<ErrorListing>(); };
        };
        ASSERT_TRUE(start());
    }
    // Writes the file and returns its path, so a test that gets no document from it cannot blame a
    // missing file.
    QString file(const std::string &name, const std::string &text = "\n")
    {
        suite_test::ScratchDir::writeFile(scratch / name, text);
        return QString::fromStdString(scratch / name);
    }
    platform::DocumentManager &documents() { return app->documents(); }
    // One answer for each template, in the manager's order, which is also the column order of the
    // table below.
    std::vector<Match> matches(const QString &path)
    {
        std::vector<Match> all;
        for (platform::DocumentTemplate *t : documents().templates())
            all.push_back(t->match(path, nullptr));
        return all;
    }
};

}  // namespace

// The paths are only matched and no file is made for them, so the name alone decides. Case is
// ignored, and only the last extension counts: main.asm.bak is native to no template.
TEST_F(TemplateTest, MatchTable)
{
    using enum Match;
    // Templates in their order: assembly, C, object, error, text, project.
    const std::pair<const char *, std::vector<Match>> cases[] = {
        {"/w/x.SRC", {Native, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign}},
        {"/w/main.Inc", {Native, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign}},
        {"/w/main.h", {MaybeForeign, Native, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign}},
        {"/w/lib.LIB", {MaybeForeign, MaybeForeign, Native, MaybeForeign, MaybeForeign, MaybeForeign}},
        {"/w/main.err", {MaybeForeign, MaybeForeign, MaybeForeign, Native, MaybeForeign, MaybeForeign}},
        {"/w/out.map", {MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, Native, MaybeForeign}},
        {"/w/blink.zpr", {MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, Native}},
        {"/w/README", {MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign}},
        {"/w/main.asm.bak", {MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign, MaybeForeign}},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(matches(path), expected) << path;

    const platform::DocumentTemplate *assembly = documents().findTemplate(AssemblyTemplateId);
    // The first extension stands without a star and the later ones with it. FirstFilterExtension()
    // takes the part before the first semicolon.
    EXPECT_EQ(assembly->string(platform::DocumentTemplate::FilterExtension), ".asm;*.src;*.inc");
    EXPECT_EQ(FirstFilterExtension(*assembly), ".asm");
    EXPECT_EQ(documents().findTemplate(ErrorTemplateId)->string(platform::DocumentTemplate::FilterExtension), ".err");
}

TEST_F(TemplateTest, SourcesOpenInAnEditorAndAnOpenOneIsFoundIgnoringCase)
{
    auto *source = qobject_cast<ZSourceDoc *>(documents().openDocumentFile(file("x.SRC")));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->docTemplate()->id(), AssemblyTemplateId);
    EXPECT_NE(qobject_cast<ZSourceView *>(source->firstView()), nullptr);

    const QString c = file("B.C");
    platform::Document *opened = documents().openDocumentFile(c);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->docTemplate()->id(), CTemplateId);
    // The folder is put in capitals too. Where file names are case-sensitive this path names no
    // file, so the document can only be found among those already open.
    const QString otherCase = QString::fromStdString(scratch / "b.c").toUpper();
    EXPECT_EQ(documents().openDocumentFile(otherCase), opened);
    // x.SRC and B.C; asking again under the other spelling added none.
    EXPECT_EQ(documents().allDocuments().size(), 2);

    // A file without extension is native to no template: the first one
    // takes it on the tie.
    platform::Document *plain = documents().openDocumentFile(file("README"));
    ASSERT_NE(plain, nullptr);
    // All six templates answer MaybeForeign for README, as in the table, and assembly comes first.
    EXPECT_EQ(plain->docTemplate()->id(), AssemblyTemplateId);
}

// Both files exist, so the null result comes from how object files are handled and not from a
// failed read. No box may appear either.
TEST_F(TemplateTest, ObjectFilesOpenNothingAndSayNothing)
{
    for (const char *name : {"main.obj", "lib.LIB"})
        EXPECT_EQ(documents().openDocumentFile(file(name)), nullptr) << name;
    EXPECT_TRUE(documents().allDocuments().isEmpty());
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(TemplateTest, OneErrorDocumentTakesEachListing)
{
    // A dynamic_cast, because ErrorListing has no Q_OBJECT macro and qobject_cast needs one.
    auto *first = dynamic_cast<ErrorListing *>(documents().openDocumentFile(file("a.err", "first\n")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app->errorDocument(), first);
    auto *second = dynamic_cast<ErrorListing *>(documents().openDocumentFile(file("b.ERR", "second\n")));
    // The same object comes back with the second file's text and path; no second document is made.
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->text, QByteArray("second\n"));
    EXPECT_EQ(first->path(), QString::fromStdString(scratch / "b.ERR"));
    // allDocuments() counts the error document, while documents() and findOpenDocument() leave it
    // out, even when asked for its current path.
    EXPECT_EQ(documents().allDocuments().size(), 1);
    // Hidden from walks over open documents.
    EXPECT_TRUE(documents().documents().isEmpty());
    EXPECT_EQ(documents().findOpenDocument(first->path()), nullptr);

    // A listing that cannot be read leaves the document as it was.
    first->setModified(true);
    EXPECT_EQ(documents().openDocumentFile(QString::fromStdString(scratch / "gone.err")), nullptr);
    EXPECT_EQ(app->errorDocument(), first);
    EXPECT_TRUE(first->isModified());
    EXPECT_EQ(first->text, QByteArray("second\n"));
}
