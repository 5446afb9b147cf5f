/*
 * Asks for a folder and a name and turns them into the path of a project file that exists on disk
 * by the time the dialog is accepted. OnOK works as a chain: it makes the folder absolute, refuses
 * unusable input, creates the folder if the user agrees, settles the extension, enters a
 * subdirectory when asked to, and creates the file. The helpers answer with a Step, where Go
 * continues, Stay leaves the dialog open at the field to correct, and Cancel closes it. Folders
 * made on the way remain when a later step stops.
 */
#include "plover51/project/new_project_dialog.h"

#include "plover51/project/dialog_buttons.h"
#include "plover51/project/file_dialog.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/path_helpers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plover51 {

namespace fs = std::filesystem;

namespace {

// Counts characters in the edit field, not the bytes of the UTF-8 path built from them.
constexpr int MaxField = 255;

// stat follows links, so a link to a folder counts as a folder.
bool isDirectory(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Turns /p/demo// into /p/demo, but leaves a lone / because the root has no other spelling.
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

CNewProjectDlg::CNewProjectDlg(const QString &filterExtension, const QString &filterName, const QString &directory,
                               const CProject *source, NewProjectMode mode, bool createSubdirectory, QWidget *parent)
    : QDialog(parent),
      extension_(filterExtension),
      filterName_(filterName),
      source_(source),
      mode_(mode),
      createSubdirectory_(createSubdirectory),
      directory_(new QLineEdit(directory, this)),
      name_(new QLineEdit(this)),
      browse_(new QPushButton(QStringLiteral("&..."), this))
{
    setObjectName(QStringLiteral("107"));
    setWindowTitle(QStringLiteral("New Project"));
    directory_->setObjectName(QStringLiteral("1005"));
    name_->setObjectName(QStringLiteral("1004"));
    browse_->setObjectName(QStringLiteral("1003"));
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter could
    // open the browser instead of pressing OK.
    browse_->setAutoDefault(false);
    browse_->setFixedWidth(browse_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 24);
    for (QLineEdit *edit : {directory_, name_}) {
        edit->setMaxLength(MaxField);
        edit->setMinimumWidth(320);
    }
    // Only the two save captions use it; without a source their brackets stay empty.
    const QString fileName = source != nullptr ? QString::fromStdString(GetPathFileName(source->path())) : QString();
    switch (mode) {
    case NewProjectMode::New: break;
    case NewProjectMode::Open: setWindowTitle(QStringLiteral("Open Project")); break;
    case NewProjectMode::SaveAs:
        setWindowTitle(QStringLiteral("Save Project [") + fileName + QStringLiteral("] As"));
        break;
    case NewProjectMode::SaveCopy:
        setWindowTitle(QStringLiteral("Save Copy of Project [") + fileName + QStringLiteral("] As"));
        break;
    }

    auto *directoryRow = new QHBoxLayout;
    directoryRow->addWidget(directory_, 1);
    directoryRow->addWidget(browse_);
    auto *directoryLabel = new QLabel(QStringLiteral("&Directory:"), this);
    // The row holds a layout and not a single widget, so the form cannot tie the label's shortcut
    // to the edit by itself.
    directoryLabel->setBuddy(directory_);
    auto *form = new QFormLayout;
    form->addRow(directoryLabel, directoryRow);
    form->addRow(QStringLiteral("&Name:"), name_);
    QDialogButtonBox *buttons = SetFixedDialogLayout(*this, form, HelpButton::With);
    name_->setFocus();

    connect(browse_, &QPushButton::clicked, this, &CNewProjectDlg::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewProjectDlg::OnOK);
}

void CNewProjectDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets this event every time it is shown, and the complaint is wanted once. The flag
    // is set before the box opens, so that events arriving meanwhile cannot repeat it.
    if (checked_)
        return;
    checked_ = true;
    if (extension_.isEmpty() || filterName_.isEmpty())
        FormatMessageBox(MB_ICONERROR, "Unable to get document extension or filter name");
}

void CNewProjectDlg::refuse(QLineEdit *field)
{
    field->setFocus();
    field->selectAll();
}

void CNewProjectDlg::OnBrowse()
{
    // Labels and patterns alternate between the bars: the name Project and the extension .abc give
    // Project|*.abc|All Files (*.*)|*.*||.
    const QString filter = filterName_ + QStringLiteral("|*") + extension_ + QStringLiteral("|All Files (*.*)|*.*||");
    const bool open = mode_ == NewProjectMode::New || mode_ == NewProjectMode::Open;
    ZFileDialog dialog(windowTitle(), open, extension_, name_->text(), directory_->text(), filter, 0, this);
    // Lets the open dialog accept a name that does not exist yet, which a new project needs.
    if (open)
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string chosen = dialog.selectedFiles().constFirst().toStdString();
    // The choice is only split into the two fields; OnOK puts the parts together again and does
    // all the checking.
    directory_->setText(QString::fromStdString(GetPathDirectory(chosen)));
    name_->setText(QString::fromStdString(GetPathFileName(chosen)));
}

// Makes sure the folder exists, asking before it creates one. An existing folder passes without a
// question.
CNewProjectDlg::Step CNewProjectDlg::createDirectory(const std::string &directory)
{
    if (isDirectory(directory))
        return Step::Go;
    switch (FormatMessageBox(MB_YESNOCANCEL | MB_ICONEXCLAMATION,
                             "Directory does not exist. Would you like to create the following directory?\r\n\r\n\t %s",
                             directory.c_str())) {
    case platform::Answer::Yes: break;
    case platform::Answer::Cancel: return Step::Cancel;
    // Any answer but Yes and Cancel leads back to the directory field.
    default: refuse(directory_); return Step::Stay;
    }
    std::error_code error;
    // Creates missing parents too, and reports failure through error instead of throwing.
    fs::create_directories(directory, error);
    if (error) {
        FormatSystemErrorBox(MB_ICONERROR, error.value());
        refuse(directory_);
        return Step::Stay;
    }
    return Step::Go;
}

// The caller's directory changes only on Go, so after Stay it still names the parent. Cancel is
// not among the results.
CNewProjectDlg::Step CNewProjectDlg::enterSubdirectory(std::string &directory, const std::string &name)
{
    const std::string subdirectory = directory + "/" + name;
    // Creating first and studying the failure afterwards leaves no gap between a test and the
    // creation.
    if (::mkdir(subdirectory.c_str(), 0777) != 0) {
        // Saved at once, because the stat below may overwrite errno before the message needs it.
        const int failure = errno;
        struct stat info {};
        // When the name is taken but stat fails, as with a link that leads nowhere, the system
        // error is shown instead.
        if (failure == EEXIST && ::stat(subdirectory.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                FormatMessageBox(MB_ICONEXCLAMATION, "This is a file, cannot create a directory");
                refuse(name_);
                return Step::Stay;
            }
            if (FormatMessageBox(MB_YESNO | MB_ICONEXCLAMATION,
                                 "Project directory already exists. Would you like to use it?") !=
                platform::Answer::Yes) {
                refuse(name_);
                return Step::Stay;
            }
        } else {
            FormatSystemErrorBox(MB_ICONERROR, failure);
            refuse(name_);
            return Step::Stay;
        }
    }
    directory = subdirectory;
    return Step::Go;
}

void CNewProjectDlg::OnOK()
{
    std::string directory = withoutTrailingSlash(directory_->text().trimmed().toStdString());
    std::string name = name_->text().trimmed().toStdString();
    const std::string extension = extension_.toStdString();
    if (directory.empty()) {
        refuse(directory_);
        return;
    }
    // A relative folder is taken from the process's folder, as typed.
    directory = fs::absolute(directory).lexically_normal().string();
    // Normalising can leave a slash at the end, as when /p/demo/. becomes /p/demo/, so it is
    // trimmed once more.
    directory = withoutTrailingSlash(directory);
    // Tested without its suffix, since that is the part the file name is built from.
    if (StripDotSuffix(name).empty()) {
        FormatMessageBox(MB_ICONERROR, "A project name is required.");
        refuse(name_);
        return;
    }
    // Compares the source's folder with the subdirectory this name would have: directory /p and
    // name demo clash with a source in /p/demo, whatever the case of the letters.
    if (source_ != nullptr && (mode_ == NewProjectMode::SaveAs || mode_ == NewProjectMode::SaveCopy) &&
        ::strcasecmp(source_->GetProjectDirectory().c_str(), (directory + "/" + StripDotSuffix(name)).c_str()) == 0) {
        FormatMessageBox(MB_ICONERROR, "Source and destination projects cannot be the same");
        refuse(name_);
        return;
    }
    // The folder has to exist before a subdirectory or the file can be made in it.
    switch (createDirectory(directory)) {
    case Step::Stay: return;
    case Step::Cancel: reject(); return;
    case Step::Go: break;
    }
    // The file name is taken out first, so a dot in a folder part is not mistaken for a suffix.
    const std::string suffix = GetDotSuffix(GetPathFileName(name));
    // With the extension .abc, demo.txt brings up the question, while demo and demo.ABC pass.
    if (!suffix.empty() && ::strcasecmp(suffix.c_str(), extension.c_str()) != 0) {
        switch (FormatMessageBox(
            MB_YESNOCANCEL | MB_ICONEXCLAMATION,
            "Invalid file extension\r\nWould you like to create the following file instead?\r\n\r\n\t %s%s",
            StripDotSuffix(name).c_str(), extension.c_str())) {
        case platform::Answer::Yes: break;
        case platform::Answer::Cancel: reject(); return;
        default: refuse(name_); return;
        }
    }
    // The typed suffix is dropped in every case, so the file carries the extension exactly as the
    // dialog was given it.
    name = StripDotSuffix(name);
    // In /p, the name demo with the extension .abc gives /p/demo/demo.abc with a subdirectory and
    // /p/demo.abc without.
    if (createSubdirectory_ && enterSubdirectory(directory, name) == Step::Stay)
        return;
    const std::string path = directory + "/" + name + extension;
    if (::access(path.c_str(), F_OK) == 0 &&
        FormatMessageBox(MB_YESNO | MB_ICONEXCLAMATION, "File already exists. Would you like to overwrite?") !=
            platform::Answer::Yes) {
        refuse(name_);
        return;
    }
    // An existing file keeps its bytes until the project is saved over it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        FormatSystemErrorBox(MB_ICONERROR, 0, "Unable to create %s", path.c_str());
        // Unlike the refusals above, a file that cannot be created closes the dialog.
        reject();
        return;
    }
    ::close(fd);
    // Set only on this path, so a rejected dialog leaves the result as it was.
    result_ = QString::fromStdString(path);
    accept();
}

}  // namespace plover51
