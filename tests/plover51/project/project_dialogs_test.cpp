/*
 * Drives the project dialogs by filling in their widgets and pressing OK, then looks at how they
 * closed and what they did. DialogFixture supplies a Qt application, a project in a scratch folder
 * and modules on demand. Replies to message boxes are queued in the prompter before OnOK, which
 * uses them up in order. The result is read from the dialog's state, the recorded messages, the
 * files and the posted messages. A dialog must be shown before its outcome is asked for, because a
 * hidden one counts as closed.
 */
#include "project_fixture.h"

#include "platform/qt/gui_test_support.h"
#include "plover51/project/add_modules_dialog.h"
#include "plover51/project/choice_dialogs.h"
#include "plover51/project/file_dialog.h"
#include "plover51/project/module_dialog.h"
#include "plover51/project/new_project_dialog.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/private_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>

using namespace plover51;
using namespace plover51_test;
namespace fs = std::filesystem;
using platform::Answer;

namespace {

// What OK led to: the dialog is still open, or it has closed with or without success.
enum class Outcome { Stays, Accepted, Cancelled };

Outcome outcome(const QDialog &dialog)
{
    // Visibility is tested first, since result() tells something only once the dialog has closed.
    // A dialog that was not shown would come out as Cancelled, because Qt starts the result at
    // Rejected.
    if (dialog.isVisible())
        return Outcome::Stays;
    return dialog.result() == QDialog::Accepted ? Outcome::Accepted : Outcome::Cancelled;
}

std::string firstText(const platform::ScriptedPrompter &prompter)
{
    const auto texts = prompter.messageTexts();
    // With no message the result is an empty string, as front() must not be called on an empty
    // list.
    return texts.empty() ? std::string() : texts.front();
}

struct DialogFixture : ProjectFixture {
    // The host lives in the base, which is constructed first, so it is ready when the project is
    // bound to it.
    CExecutableProject project{host};
    DialogFixture()
    {
        // Qt needs its application object before the first widget. The dialogs are built after the
        // fixture, so creating it here is early enough.
        guitest::application();
        fs::create_directories(scratch / "p");
        project.SetPathName(scratch / "p/p.zpr", false);
    }
    // The file's content is its own name, so a test can tell after a rename which file it is
    // looking at. Tests that need only the list of modules pass false and get no file.
    void addModule(const char *name, bool withFile = true)
    {
        if (withFile)
            scratch.write(std::string("p/") + name, name);
        project.AddModule(std::make_unique<CModule>(name, "", 0, 0, 0, GetFileKind(name), 0, &project));
    }
};

}  // namespace

// A null module puts the dialog into create mode. The refusals leave it open with the focus on the
// control at fault. A text module is refused as long as it is to be built and accepted once it is
// excluded, and MAIN.C clashes with main.c because case does not count.
TEST(ModuleDialog, CreateModeChecksTheNameAndCreatesTheFile)
{
    const struct {
        const char *name;
        const char *language;
        bool exclude;
        Outcome outcome;
        const char *message;  // the start of the one message shown
        // The object name of a widget, which is a number written as text.
        const char *focus;    // the control refused
        const char *created;  // the file made in p/
    } cases[] = {
        {"", "C", false, Outcome::Stays, "A module name is required.", "1008", nullptr},
        {"notes", "Text", false, Outcome::Stays, "Only C, assembly, and object modules can be built.", "1004", nullptr},
        {"x.asm", "C", false, Outcome::Stays, "Invalid extension. Please use:", "1008", nullptr},
        {"MAIN.C", "C", false, Outcome::Stays, "The module\r\nMAIN.C\r\nis already part of the project.", "1008",
         nullptr},
        {"util", "C", false, Outcome::Accepted, "", nullptr, "util.c"},
        {"notes", "Text", true, Outcome::Accepted, "", nullptr, "notes.txt"},
        {"boot.SRC", "Assembly", false, Outcome::Accepted, "", nullptr, "boot.SRC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        f.addModule("main.c");
        CModuleDlg dialog(f.project, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Create New Module");
        // Creating offers three languages, while the properties of an existing module offer five.
        EXPECT_EQ(dialog.languageCombo()->count(), 3);
        dialog.nameEdit()->setText(QString::fromLatin1(c.name));
        dialog.languageCombo()->setCurrentText(QString::fromLatin1(c.language));
        dialog.excludeCheck()->setChecked(c.exclude);
        dialog.OnOK();
        EXPECT_EQ(outcome(dialog), c.outcome);
        EXPECT_EQ(firstText(f.prompter).substr(0, std::strlen(c.message)), c.message);
        if (c.focus != nullptr) {
            EXPECT_EQ(dialog.focusWidget()->objectName(), QString::fromLatin1(c.focus));
        }
        if (c.created != nullptr) {
            const std::string created = f.scratch / (std::string("p/") + c.created);
            // After OK the name is the full path, completed with the language's extension where it
            // had none: util becomes p/util.c, while boot.SRC stays as typed.
            EXPECT_EQ(dialog.name, created);
            // The new file exists and is empty.
            EXPECT_EQ(suite_test::fileBytes(created), std::optional<std::string>(""));
        }
    }
}

TEST(ModuleDialog, CreateModeStartsWithTheProjectsLanguage)
{
    // Without a C compiler, where C would be offered: "Assembly".
    const struct {
        std::vector<const char *> modules;
        // The position expected in the combo. -1 is Qt's value for no selection.
        int index;
    } cases[] = {{{"a.asm", "b.inc"}, 0}, {{"a.asm", "b.c"}, 0}, {{}, 0}, {{"x.obj", "y.lib"}, -1}};
    for (const auto &c : cases) {
        DialogFixture f;
        for (const char *m : c.modules)
            f.addModule(m, false);
        CModuleDlg dialog(f.project, nullptr);
        EXPECT_EQ(dialog.languageCombo()->currentIndex(), c.index);
        if (c.index == -1) {
            // Object modules alone: a language the combo does not show,
            // which OK takes as none.
            dialog.nameEdit()->setText(QStringLiteral("z.obj"));
            // Shown before OK so that outcome() can tell a dialog that stays open from one that
            // has closed.
            dialog.show();
            dialog.OnOK();
            EXPECT_EQ(outcome(dialog), Outcome::Stays);
            // With nothing selected the language comes out as 0, and OK does not go through.
            EXPECT_EQ(dialog.language, 0);
        }
    }
}

TEST(ModuleDialog, OnlyTheFirstTypeAndEditorAreOffered)
{
    DialogFixture f;
    CModuleDlg dialog(f.project, nullptr);
    for (QComboBox *combo : {dialog.typeCombo(), dialog.editorCombo()}) {
        combo->setCurrentIndex(2);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
        // has to send the signal itself.
        emit combo->activated(2);
        // The handler has put the selection back to the first entry.
        EXPECT_EQ(combo->currentIndex(), 0);
    }
    const auto texts = f.prompter.messageTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The sentence compared is exactly 50 characters long, so whatever the message says after it
    // is not checked.
    EXPECT_EQ(texts[0].substr(0, 50), "This version only supports the 'Flat' module type.");
    EXPECT_EQ(texts[1].substr(0, 50), "This version only supports the 'Text' editor type.");
    // The beep comes before the first message box. It is recorded in asked() but not counted in
    // messageTexts(), where index 0 is already the text.
    EXPECT_EQ(f.prompter.asked()[0].kind, platform::PromptRecord::Kind::Beep);
}

// Typing start for main.c leads to start.c, since the extension is added before the question is
// put. No restores the old name in the field and keeps the dialog open, and Yes renames the file,
// updates the record and saves the project.
TEST(ModuleDialog, PropertiesRenameTheFileOnlyWhenAskedTo)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        DialogFixture f;
        f.addModule("main.c");
        CModule &module = *f.project.modules()[0];
        CModuleDlg dialog(f.project, &module);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Module Properties");
        EXPECT_EQ(dialog.languageCombo()->count(), 5);
        EXPECT_EQ(dialog.languageCombo()->currentText(), "C");
        dialog.nameEdit()->setText(QStringLiteral("start"));
        dialog.descriptionEdit()->setPlainText(QStringLiteral("the entry"));
        // Queued before OnOK, which asks the question and needs the answer while it runs.
        f.prompter.answer(answer);
        dialog.OnOK();
        EXPECT_EQ(firstText(f.prompter),
                  "Would you like to rename\r\n" + (f.scratch / "p/main.c") + "\r\nas\r\n" + (f.scratch / "p/start.c"));
        if (answer == Answer::No) {
            EXPECT_EQ(outcome(dialog), Outcome::Stays);
            EXPECT_EQ(dialog.nameEdit()->text(), "main.c");
            EXPECT_TRUE(fs::exists(f.scratch / "p/main.c"));
            continue;
        }
        EXPECT_EQ(outcome(dialog), Outcome::Accepted);
        // Only the name and the description have changed. The 2 stands in the place of the
        // language, and the other numbers are still the zeros given by addModule.
        EXPECT_EQ(module.record(), (ModuleRecord{"start.c", "the entry", 0, 0, 0, 2, 0}));
        // The content is the old name, which shows that the file was moved and not created anew.
        EXPECT_EQ(suite_test::fileBytes(f.scratch / "p/start.c"), std::optional<std::string>("main.c"));
        // The fixture does not save the project, so the file can only come from the dialog's OK.
        EXPECT_TRUE(fs::exists(f.scratch / "p/p.zpr"));
    }
}

TEST(ModuleDialog, PropertiesRefuseTheNameOfAnotherModuleOfTheProject)
{
    // Written out or completed with the language's extension, the name is
    // util.c's: refused before any rename question, nothing changes.
    for (const char *name : {"util.c", "util"}) {
        SCOPED_TRACE(name);
        DialogFixture f;
        f.addModule("main.c");
        f.addModule("util.c");
        CModule &module = *f.project.modules()[0];
        const ModuleRecord before = module.record();
        CModuleDlg dialog(f.project, &module);
        dialog.show();
        dialog.nameEdit()->setText(QString::fromLatin1(name));
        // The Yes waits for a rename question that must not come. If it were asked, the rename
        // would go ahead and the checks below would fail.
        f.prompter.answer(Answer::Yes);
        dialog.OnOK();
        // The whole list is compared, so one message too many would fail as well.
        EXPECT_EQ(f.prompter.messageTexts(),
                  std::vector<std::string>{
                      "The module\r\nutil.c\r\nis already part of the project.\r\nPlease choose another name."});
        EXPECT_EQ(outcome(dialog), Outcome::Stays);
        EXPECT_EQ(module.record(), before);
        EXPECT_EQ(suite_test::fileBytes(f.scratch / "p/main.c"), std::optional<std::string>("main.c"));
        EXPECT_EQ(suite_test::fileBytes(f.scratch / "p/util.c"), std::optional<std::string>("util.c"));
    }
}

TEST(ModuleDialog, ARenameOntoAnExistingFileAsksToDeleteIt)
{
    DialogFixture f;
    f.addModule("main.c");
    f.scratch.write("p/other.c", "other");
    CModuleDlg dialog(f.project, f.project.modules()[0].get());
    dialog.show();
    dialog.nameEdit()->setText(QStringLiteral("other.c"));
    // The first Yes agrees to the rename, the second to deleting the file in the way.
    f.prompter.answer(Answer::Yes);
    f.prompter.answer(Answer::Yes);
    dialog.OnOK();
    EXPECT_EQ(outcome(dialog), Outcome::Accepted);
    // The second message is the one about the existing file. at() throws if it is absent, where an
    // index would read past the end.
    EXPECT_EQ(f.prompter.messageTexts().at(1).substr(0, 16), "Cannot rename !\r");
    // The old content "other" is gone and the module's file has taken its place.
    EXPECT_EQ(suite_test::fileBytes(f.scratch / "p/other.c"), std::optional<std::string>("main.c"));
}

// A project named proj gets a folder of its own, so the result is proj/proj.zpr below the chosen
// directory. A wrong extension is replaced after a Yes, and .ZPR is accepted without a question
// and written in lower case. In the folder question No returns to the dialog, while Cancel closes
// it.
TEST(NewProjectDialog, OkChecksTheFolderAndTheName)
{
    const struct {
        const char *name;
        const char *setUp;  // "missing": no folder; "file", "folder": p/<name> exists as such; "project"
        std::vector<Answer> answers;
        Outcome outcome;
        const char *message;
        const char *result;  // the project file, in the folder
    } cases[] = {
        {"proj", "missing", {Answer::No}, Outcome::Stays, "Directory does not exist.", nullptr},
        {"proj", "missing", {Answer::Cancel}, Outcome::Cancelled, "Directory does not exist.", nullptr},
        {"proj", "missing", {Answer::Yes}, Outcome::Accepted, "Directory does not exist.", "proj/proj.zpr"},
        {"proj.txt", "", {Answer::No}, Outcome::Stays, "Invalid file extension\r\n", nullptr},
        {"proj.txt", "", {Answer::Yes}, Outcome::Accepted, "Invalid file extension\r\n", "proj/proj.zpr"},
        {"proj.ZPR", "", {}, Outcome::Accepted, "", "proj/proj.zpr"},
        {"proj", "file", {}, Outcome::Stays, "This is a file, cannot create a directory", nullptr},
        {"proj", "folder", {Answer::No}, Outcome::Stays, "Project directory already exists.", nullptr},
        {"proj", "folder", {Answer::Yes}, Outcome::Accepted, "Project directory already exists.", "proj/proj.zpr"},
        {"proj", "project", {Answer::Yes, Answer::No}, Outcome::Stays, "Project directory already exists.", nullptr},
        {"", "", {}, Outcome::Stays, "A project name is required.", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.setUp);
        DialogFixture f;
        // The missing case has two levels, new and work, neither of which exists, so a Yes has to
        // create both.
        const std::string folder = f.scratch / (std::string(c.setUp) == "missing" ? "new/work" : "work");
        if (std::string(c.setUp) != "missing")
            fs::create_directories(folder);
        if (std::string(c.setUp) == "file")
            f.scratch.write("work/proj", "");
        if (std::string(c.setUp) == "folder")
            fs::create_directories(folder + "/proj");
        // A project file is already there. The first answer accepts the existing folder and the
        // second, No, refuses to go on.
        if (std::string(c.setUp) == "project")
            f.scratch.write("work/proj/proj.zpr", "kept");
        for (const Answer a : c.answers)
            f.prompter.answer(a);
        CNewProjectDlg dialog(QStringLiteral(".zpr"), QStringLiteral("Project Files (*.zpr)"), QString(), nullptr,
                              NewProjectMode::New, true);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "New Project");
        dialog.directoryEdit()->setText(QString::fromStdString(folder));
        dialog.nameEdit()->setText(QString::fromLatin1(c.name));
        dialog.OnOK();
        EXPECT_EQ(outcome(dialog), c.outcome);
        EXPECT_EQ(firstText(f.prompter).substr(0, std::strlen(c.message)), c.message);
        if (c.result != nullptr) {
            EXPECT_EQ(dialog.name().toStdString(), folder + "/" + c.result);
            // OK does more than compute a name, as the project file is there on disk when the
            // dialog closes.
            EXPECT_TRUE(fs::is_regular_file(folder + "/" + c.result));
        }
        if (std::string(c.setUp) == "project") {
            // Refusing must leave the existing project file as it was.
            EXPECT_EQ(suite_test::fileBytes(folder + "/proj/proj.zpr"), std::optional<std::string>("kept"));
        }
    }
}

TEST(NewProjectDialog, SaveModesNameTheSourceAndRefuseItsOwnFolder)
{
    DialogFixture f;
    // The project passed in is the source, and its file name appears in the title of both save
    // modes.
    CNewProjectDlg saveAs(QStringLiteral(".zpr"), QStringLiteral("Project Files (*.zpr)"), QString(), &f.project,
                          NewProjectMode::SaveAs, true);
    CNewProjectDlg copy(QStringLiteral(".zpr"), QStringLiteral("Project Files (*.zpr)"), QString(), &f.project,
                        NewProjectMode::SaveCopy, true);
    EXPECT_EQ(saveAs.windowTitle(), "Save Project [p.zpr] As");
    EXPECT_EQ(copy.windowTitle(), "Save Copy of Project [p.zpr] As");
    copy.show();
    copy.directoryEdit()->setText(QString::fromStdString(f.scratch.path().string()));
    // Name and directory together give P/P.zpr, which differs from the project's own p/p.zpr only
    // in letter case and is therefore refused as the same project.
    copy.nameEdit()->setText(QStringLiteral("P.zpr"));
    copy.OnOK();
    EXPECT_EQ(outcome(copy), Outcome::Stays);
    EXPECT_EQ(f.prompter.messageTexts(),
              std::vector<std::string>{"Source and destination projects cannot be the same"});
}

TEST(NewProjectDialog, WithoutTheTemplatesStringsItSaysSo)
{
    DialogFixture f;
    CNewProjectDlg dialog(QString(), QString(), QString(), nullptr, NewProjectMode::Open, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Open Project");
    // The message comes without OK being pressed.
    EXPECT_EQ(f.prompter.messageTexts(), std::vector<std::string>{"Unable to get document extension or filter name"});
}

TEST(ChoiceDialogs, RadiosAndFields)
{
    DialogFixture f;
    for (const bool duplicate : {true, false}) {
        CAddModuleOptionsDlg options;
        // The member is set before show() and read after accept(), as the radio buttons carry the
        // value in between.
        options.duplicate = duplicate;
        options.setText(QString(600, QLatin1Char('x')));
        options.show();
        // The dialog cuts the 600 characters down to 512.
        EXPECT_EQ(options.text().size(), 512);
        EXPECT_EQ(options.findChild<QRadioButton *>(QStringLiteral("1053"))->isChecked(), duplicate);
        // Selects the button opposite to the starting value: 1 when duplicate is true, 0 when it
        // is false. accept() must then write the reverse back.
        options.radio(duplicate ? 1 : 0)->setChecked(true);
        options.accept();
        EXPECT_EQ(options.duplicate, !duplicate);
    }

    COverwriteWarningDlg overwrite;
    // Overwriting is preselected, so accepting without a choice replaces the file.
    EXPECT_EQ(overwrite.choice(), COverwriteWarningDlg::Overwrite);
    overwrite.findChild<QRadioButton *>(QStringLiteral("1059"))->setChecked(true);
    overwrite.findChild<QLineEdit *>(QStringLiteral("1075"))->setText(QStringLiteral("copy.c"));
    overwrite.accept();
    EXPECT_EQ(overwrite.choice(), COverwriteWarningDlg::RenameCopied);
    EXPECT_EQ(overwrite.newName(), "copy.c");

    CDeleteModuleDlg remove;
    // Deleting the file has to be chosen on purpose. deleteFile() follows the button at once,
    // without accept().
    EXPECT_FALSE(remove.deleteFile());
    remove.findChild<QRadioButton *>(QStringLiteral("1067"))->setChecked(true);
    EXPECT_TRUE(remove.deleteFile());
}

TEST(AddModulesDialog, DroppedFilesComeInAsTheRadiosSay)
{
    DialogFixture f;
    const std::string a = f.scratch.write("lib/a.c", "a");
    const std::string b = f.scratch.write("lib/b.asm", "b");
    CAddModulesDlg dialog({a, b}, nullptr);
    dialog.show();
    ASSERT_EQ(dialog.list()->count(), 2);
    EXPECT_EQ(dialog.list()->item(1)->text().toStdString(), b);
    EXPECT_TRUE(dialog.duplicate());

    // Without a project to take them, OK keeps the dialog.
    dialog.findChild<QPushButton *>(QStringLiteral("1"))->click();
    EXPECT_EQ(outcome(dialog), Outcome::Stays);

    // OK calls this function and closes the dialog when it returns true. It refers to the fixture,
    // which was declared before the dialog and so outlives it.
    dialog.import = [&f](CAddModulesDlg &d) {
        d.ImportDropped(f.project);
        return true;
    };
    dialog.findChild<QPushButton *>(QStringLiteral("1"))->click();
    EXPECT_EQ(outcome(dialog), Outcome::Accepted);
    const auto posted = f.router.posted(WM_PM_ADD_MODULE_TO_PROJECT);
    // One message is posted for each dropped file. The test reads them from the router, where they
    // are recorded.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].wParam, 1u);
    // Duplicating is the preselected choice, so the file has been copied into the project folder.
    EXPECT_EQ(suite_test::fileBytes(f.scratch / "p/b.asm"), std::optional<std::string>("b"));
}

TEST(AddModulesDialog, PastingListsTheClipboardsModules)
{
    DialogFixture f;
    f.addModule("main.c", false);
    // No files are given here, so the list is filled from the modules of the project passed in as
    // the second argument, each with its full path.
    CAddModulesDlg dialog({}, &f.project);
    ASSERT_EQ(dialog.list()->count(), 1);
    EXPECT_EQ(dialog.list()->item(0)->text().toStdString(), f.scratch / "p/main.c");
    // The third button asks for each file separately.
    dialog.radio(2)->setChecked(true);
    EXPECT_TRUE(dialog.askEach());
}

TEST(FileDialog, FiltersInTheProgramsForm)
{
    // The text is a list of description and pattern pairs split by bars and ended by two of them.
    // A description that already shows its pattern in brackets is kept as it is, and the end mark
    // adds no empty entry.
    EXPECT_EQ(ZFileDialog::NameFilters(QStringLiteral("Project Files (*.zpr)|*.zpr|All Files (*.*)|*.*||")),
              (QStringList{QStringLiteral("Project Files (*.zpr)"), QStringLiteral("All Files (*.*)")}));
    // Without brackets in the description the pattern is added in the form Qt expects, with spaces
    // in place of semicolons: *.c;*.h becomes (*.c *.h).
    EXPECT_EQ(ZFileDialog::NameFilters(QStringLiteral("Sources|*.c;*.h||")),
              QStringList{QStringLiteral("Sources (*.c *.h)")});
}
