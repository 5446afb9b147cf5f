/*
 * Shows a module's properties in a form and turns OK into a new file or into changes to an
 * existing module, depending on whether the constructor was given one. Values pass through the
 * public fields both ways: the constructor fills them from the record or from defaults and copies
 * them to the widgets, and OnOK reads the widgets back, checks them and calls CreateModuleFile or
 * ApplyProperties. Both are virtual, and a false result keeps the dialog open for another try.
 * Callers read the fields after the dialog is accepted.
 */
#include "plover51/project/module_dialog.h"

#include "interfaces/cembra/cembra.h"
#include "plover51/project/dialog_buttons.h"
#include "plover51/project/module_actions.h"
#include "plover51/project/project.h"
#include "plover51/shell/file_helpers.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/path_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plover51 {

namespace {

// The language combo's items, by language code; create mode shows the
// first three.
const struct {
    // Also the key by which OnOK finds the language again, so no two items may share a text.
    const char *text;
    // Not the same as the row: Text has code 4 in row 2, and Object has code 3 in row 3.
    int language;
} LanguageItems[] = {{"Assembly", 1}, {"C", 2}, {"Text", 4}, {"Object", 3}, {"Other", 0}};

// Gives the combo row for a language code. Object is row 3 when properties are shown, but create
// mode ends at row 2 and gives -1, which leaves the combo without a selection. An unknown code
// becomes Other, row 4, or -1 in create mode.
int languageIndex(int language, bool createMode)
{
    for (int i = 0; i < 4; ++i)
        if (LanguageItems[i].language == language)
            return createMode && i > 2 ? -1 : i;
    return createMode ? -1 : 4;
}

// The parent owns the box, so nothing here deletes it.
QComboBox *combo(const char *id, std::initializer_list<const char *> items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(id));
    for (const char *item : items)
        box->addItem(QString::fromLatin1(item));
    return box;
}

}  // namespace

CModuleDlg::CModuleDlg(CProject &project, CModule *module, QWidget *parent)
    : QDialog(parent),
      project_(project),
      module_(module),
      name_(new QLineEdit(this)),
      description_(new QPlainTextEdit(this)),
      exclude_(new QCheckBox(QStringLiteral("Exclude from build"), this)),
      type_(combo("1001", {"Flat", "Boolean", "PID", "PLC", "FLC"}, this)),
      language_(combo("1005", {}, this)),
      editor_(combo("1007", {"Text", "Boolean", "Graphics", "Ladder logic diagram", "Fuzzy logic control"}, this))
{
    setObjectName(QStringLiteral("106"));
    name_->setObjectName(QStringLiteral("1008"));
    description_->setObjectName(QStringLiteral("1009"));
    exclude_->setObjectName(QStringLiteral("1004"));
    // Tab moves on to the next field instead of being typed into the description.
    description_->setTabChangesFocus(true);
    description_->setFixedHeight(72);
    name_->setMinimumWidth(320);

    if (module != nullptr) {
        const ModuleRecord &record = module->record();
        name = record.fileName;
        description = record.description;
        exclude = record.exclude != 0;
        language = static_cast<int>(record.language);
        moduleType = static_cast<int>(record.moduleType);
        editor = static_cast<int>(record.editor);
    } else {
        // Without a record only the language needs a proposal; the other fields keep the defaults
        // from the class.
        language = project.NewModuleLanguage(CembraAvailable());
    }
    name_->setText(QString::fromStdString(name));
    description_->setPlainText(QString::fromStdString(description));
    exclude_->setChecked(exclude);
    // The limit of three must agree with languageIndex, which treats rows above 2 as absent in
    // create mode.
    for (int i = 0; i < (createMode() ? 3 : 5); ++i)
        language_->addItem(QString::fromLatin1(LanguageItems[i].text));
    // Set after the items are added, because an empty combo has no row to select.
    language_->setCurrentIndex(languageIndex(language, createMode()));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), name_);
    form->addRow(QStringLiteral("&Description:"), description_);
    form->addRow(QString(), exclude_);
    form->addRow(QStringLiteral("&Type:"), type_);
    form->addRow(QStringLiteral("&Language:"), language_);
    form->addRow(QStringLiteral("Editor /\nCode generator:"), editor_);
    QDialogButtonBox *buttons = SetFixedDialogLayout(*this, form, HelpButton::With);

    // activated is sent for the user's choices only, so putting the combo back to row 0 in
    // onlyFirstItem does not start the handler again.
    connect(type_, &QComboBox::activated, this,
            [this] { onlyFirstItem(type_, "This version only supports the 'Flat' module type."); });
    connect(editor_, &QComboBox::activated, this,
            [this] { onlyFirstItem(editor_, "This version only supports the 'Text' editor type."); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CModuleDlg::OnOK);
}

void CModuleDlg::showEvent(QShowEvent *event)
{
    // Chosen when the dialog is shown and not in the constructor, because a caller can set title
    // only after construction.
    setWindowTitle(!title.isEmpty()   ? title
                       : createMode() ? QStringLiteral("Create New Module")
                                      : QStringLiteral("Module Properties"));
    QDialog::showEvent(event);
    struct stat info {};
    const std::string directory = project_.GetProjectDirectory();
    // The trouble is reported, but the dialog stays open.
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        FormatSystemErrorBox(MB_ICONERROR, errno != 0 ? errno : ENOTDIR);
}

void CModuleDlg::onlyFirstItem(QComboBox *combo, const char *what)
{
    if (combo->currentIndex() == 0)
        return;
    platform::beep(platform::IconKind::Warning);
    FormatMessageBox(MB_ICONINFORMATION, "%s\r\nVisit the PLOVER web site for updates or more information.", what);
    combo->setCurrentIndex(0);
}

// The exclude box is passed here too; it has no text to select and just takes the focus.
void CModuleDlg::refuse(QWidget *field)
{
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

void CModuleDlg::OnOK()
{
    // A combo without a selection matches no item and leaves the code at 0, that of Other.
    language = 0;
    for (const auto &item : LanguageItems)
        if (language_->currentText() == QLatin1String(item.text))
            language = item.language;
    name = name_->text().trimmed().toStdString();
    description = description_->toPlainText().toStdString();
    // Row 0 is the only one onlyFirstItem lets stand in the type and editor combos, so zero is
    // stored without reading them.
    moduleType = 0;
    editor = 0;
    exclude = exclude_->isChecked();

    // The exclude box gets the focus because ticking it is one of the two ways out that the
    // message names.
    if (!exclude && !IsBuildableLanguage(language)) {
        FormatMessageBox(MB_ICONERROR, "%s", NotBuildableText);
        refuse(exclude_);
        return;
    }
    if (name.empty()) {
        FormatMessageBox(MB_ICONERROR, "A module name is required.");
        refuse(name_);
        return;
    }
    // Applies to excluded modules as well, unlike RenameModule. A C module typed as adc gets the
    // default C extension, while one of language Other stays adc.
    const std::string extension = GetPathExtension(name);
    if (extension.empty()) {
        if (language != OtherFileKind)
            name += GetDefaultExtension(language);
    } else if (!IsExtensionOfKind(extension, language)) {
        FormatMessageBox(MB_ICONERROR,
                         "Invalid extension. Please use:\r\n.C or .H            for C modules;\r\n.ASM, "
                         ".INC, or .SRC for assembly modules\r\n.OBJ, or .LIB       for object modules");
        refuse(name_);
        return;
    }
    // Shows the completed name, so that a refusal further on refers to what the field holds.
    name_->setText(QString::fromStdString(name));
    // Properties mode makes its own duplicate test in ApplyProperties, where the module being
    // edited has to be left out of the comparison.
    if (createMode()) {
        const std::string full = project_.GetAbsolutePath(name);
        if (!full.empty() && project_.FindModule(full) != nullptr) {
            FormatMessageBox(MB_ICONINFORMATION,
                             "The module\r\n%s\r\nis already part of the project.\r\nPlease choose another name.",
                             project_.GetRelativePath(full).c_str());
            refuse(name_);
            return;
        }
        if (CreateModuleFile())
            accept();
        return;
    }
    if (ApplyProperties())
        accept();
}

bool CModuleDlg::CreateModuleFile()
{
    const std::string full = project_.GetAbsolutePath(name);
    if (full.empty())
        return false;
    // A file that is already there is brought in and not created, so createdFile stays false. An
    // empty name coming back means it was not taken, and the dialog remains open.
    if (::access(full.c_str(), F_OK) == 0) {
        int copied = 0;
        name = project_.PrepareModuleFile(full, nullptr, true, copied);
        return !name.empty();
    }
    // O_EXCL makes the call fail if the file has appeared since the test above, so createdFile is
    // set only for a file really made here. It is closed at once and left empty.
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        FormatSystemErrorBox(MB_ICONERROR, 0, "Unable to create %s", full.c_str());
        refuse(name_);
        return false;
    }
    ::close(fd);
    // From here on the name is a full path, although the edit field still shows the name as typed.
    name = full;
    createdFile = true;
    return true;
}

// The rename comes before any change to the record, so a No or a failed move leaves the record
// whole. With an unchanged path the questions are skipped and only the properties are written.
bool CModuleDlg::ApplyProperties()
{
    const std::string oldPath = module_->GetPath();
    const std::string newPath = project_.GetAbsolutePath(name);
    if (newPath.empty())
        return false;
    // File names on this system differ in case too: a.c and A.c are two
    // files, so a change of case renames.
    if (newPath != oldPath) {
        if (IsNameOfAnotherModule(project_, module_, newPath)) {
            FormatMessageBox(MB_ICONINFORMATION,
                             "The module\r\n%s\r\nis already part of the project.\r\nPlease choose another name.",
                             project_.GetRelativePath(newPath).c_str());
            refuse(name_);
            return false;
        }
        if (FormatMessageBox(MB_YESNO | MB_ICONEXCLAMATION, "Would you like to rename\r\n%s\r\nas\r\n%s",
                             oldPath.c_str(), newPath.c_str()) != platform::Answer::Yes) {
            // Only the name goes back to its old value; the other edits stay in the form.
            name_->setText(QString::fromStdString(module_->GetFileName()));
            return false;
        }
        if (!RenameModuleFile(oldPath, newPath,
                              "Cannot rename !\r\nWould you like to delete\r\n%s\r\nand rename\r\n%s\r\nas\r\n%s")) {
            refuse(name_);
            return false;
        }
    }
    // The values come from the fields OnOK has just filled; called without it, this would write
    // back what the fields held before.
    ModuleRecord &record = module_->record();
    record.fileName = project_.GetRelativePath(newPath);
    module_->setDocument(project_.host().documentOn(newPath));
    record.description = description;
    record.exclude = exclude ? 1 : 0;
    record.moduleType = static_cast<std::uint32_t>(moduleType);
    record.language = static_cast<std::uint32_t>(language);
    record.editor = static_cast<std::uint32_t>(editor);
    (void)project_.DoSave(project_.path());
    return true;
}

}  // namespace plover51
