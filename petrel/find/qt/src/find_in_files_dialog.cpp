/*
 * Collects what to search for and where, and lets the user pick a folder from a tree. The Find In
 * Files dialog starts from the caller's text and folder or from the history, saves its fields when
 * accepted, and hands them out through its getters. The folder chooser rebuilds its whole tree for
 * one path at a time: opening an item or choosing a drive turns the choice into a path for
 * FillTree, which also sets the edit line that Path returns.
 */
#include "petrel/find/qt/find_in_files_dialog.h"

#include "control_ids.h"
#include "petrel/find/qt/folder_images.h"
#include "petrel/find/qt/image_combo_box.h"
#include "petrel/find/qt/search_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace petrel {

namespace {

QString toQt(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

CFindInFilesDlg::CFindInFilesDlg(Profile &profile, const std::string &text, const std::string &folder, QWidget *parent)
    : QDialog(parent),
      profile_(profile),
      find_(MakeHistoryCombo(1005, this)),
      filter_(MakeHistoryCombo(1008, this)),
      folder_(MakeHistoryCombo(1010, this)),
      wholeWords_(withId(new QCheckBox(QStringLiteral("Match &whole words only"), this), 1006)),
      matchCase_(withId(new QCheckBox(QStringLiteral("Match &case"), this), 1007)),
      subdirectories_(withId(new QCheckBox(QStringLiteral("Search &subdirectories"), this), 1009))
{
    setObjectName(QStringLiteral("136"));
    setWindowTitle(QStringLiteral("Find In Files"));
    LoadHistory(profile, "Find", *find_);
    LoadHistory(profile, "FileFilter", *filter_);
    LoadHistory(profile, "FileFolder", *folder_);
    if (!text.empty())
        find_->setEditText(toQt(text));
    else if (find_->count() > 0)
        find_->setCurrentIndex(0);
    if (filter_->count() > 0)
        filter_->setCurrentIndex(0);
    // The caller's folder goes first, then the one last used, then the home folder.
    if (!folder.empty())
        folder_->setEditText(toQt(folder));
    else if (folder_->count() > 0)
        folder_->setCurrentIndex(0);
    else
        folder_->setEditText(QDir::homePath());
    const SearchOptions options = LoadSearchOptions(profile);
    wholeWords_->setChecked(options.wholeWords);
    matchCase_->setChecked(options.matchCase);
    subdirectories_->setChecked(options.subdirectories);

    auto *browse = withId(new QPushButton(QStringLiteral("..."), this), 1012);
    browse->setAutoDefault(false);
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    connect(browse, &QPushButton::clicked, this, &CFindInFilesDlg::ChooseFolder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);

    auto *texts = new QFormLayout;
    texts->addRow(QStringLiteral("Fi&nd what:"), find_);
    texts->addRow(QStringLiteral("In file &type:"), filter_);
    auto *folderLabel = new QLabel(QStringLiteral("In &folder:"), this);
    // QFormLayout sets no buddy for a row whose field is a layout, so the label's shortcut key
    // needs this call.
    folderLabel->setBuddy(folder_);
    texts->addRow(folderLabel, folderRow);
    auto *left = new QVBoxLayout;
    left->addLayout(texts);
    left->addWidget(wholeWords_);
    left->addWidget(matchCase_);
    left->addWidget(subdirectories_);

    auto *findButton = withId(new QPushButton(QStringLiteral("&Find"), this), 1);
    findButton->setDefault(true);
    auto *cancel = withId(new QPushButton(QStringLiteral("Cancel"), this), 2);
    cancel->setAutoDefault(false);
    connect(findButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findButton);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void CFindInFilesDlg::ChooseFolder()
{
    CChooseDirDlg dialog(Folder(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Put into the list as well as the edit line, so accept saves it with the history. A path
    // already listed is not saved twice, since HistoryToKeys leaves out items equal to the current
    // text.
    folder_->insertItem(0, toQt(dialog.Path()));
    folder_->setCurrentIndex(0);
}

// SaveHistory writes Find1, so the Find Next of the source views looks for this text too, with the
// same MatchCase and WholeWords. Direction stays as the Find or Replace dialog last saved it.
void CFindInFilesDlg::accept()
{
    profile_.WriteString(kSearchSection, "LastSearch", find_->currentText());
    profile_.WriteInt(kSearchSection, "MatchCase", MatchCase() ? 1 : 0);
    profile_.WriteInt(kSearchSection, "WholeWords", WholeWords() ? 1 : 0);
    profile_.WriteInt(kSearchSection, "Subdirectories", Subdirectories() ? 1 : 0);
    SaveHistory(profile_, "Find", *find_);
    SaveHistory(profile_, "FileFilter", *filter_);
    SaveHistory(profile_, "FileFolder", *folder_);
    QDialog::accept();
}

// The getters read the controls, so they can be called after exec returns, for as long as the
// dialog object lives.
std::string CFindInFilesDlg::Text() const { return find_->currentText().toStdString(); }
std::string CFindInFilesDlg::Filter() const { return filter_->currentText().toStdString(); }
std::string CFindInFilesDlg::Folder() const { return folder_->currentText().toStdString(); }
bool CFindInFilesDlg::MatchCase() const { return matchCase_->isChecked(); }
bool CFindInFilesDlg::WholeWords() const { return wholeWords_->isChecked(); }
bool CFindInFilesDlg::Subdirectories() const { return subdirectories_->isChecked(); }

CChooseDirDlg::CChooseDirDlg(const std::string &path, QWidget *parent)
    : QDialog(parent),
      path_(withId(new QLineEdit(this), 1014)),
      tree_(withId(new QTreeWidget(this), 1013)),
      drives_(withId(new CImageComboBox(this), 1015))
{
    setObjectName(QStringLiteral("137"));
    setWindowTitle(QStringLiteral("Choose Directory"));
    tree_->setHeaderHidden(true);
    tree_->setIconSize(kFolderImageSize);
    tree_->setMinimumSize(260, 220);
    drives_->SetImageList(DriveImages());
    // One file system, one root: the drive list holds it alone.
    drives_->AddItem(QStringLiteral("/"), kFixedDriveImage);
    drives_->setCurrentIndex(0);

    FillTree(path.empty() ? QDir::homePath().toStdString() : path);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { OpenItem(item); });
    // QComboBox sends activated for a user's choice even when the item is already current. That
    // lets the single drive bring the tree back to the root.
    connect(drives_, &QComboBox::activated, this, &CChooseDirDlg::ChooseDrive);

    auto *name = new QLabel(QStringLiteral("Direcory &name:"), this);
    name->setBuddy(path_);
    auto *drivesLabel = new QLabel(QStringLiteral("Dri&ves:"), this);
    drivesLabel->setBuddy(drives_);
    auto *ok = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    ok->setDefault(true);
    auto *cancel = withId(new QPushButton(QStringLiteral("Cancel"), this), 2);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(name);
    left->addWidget(path_);
    left->addWidget(tree_, 1);
    left->addWidget(drivesLabel);
    left->addWidget(drives_);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);
}

// Returns the edit line and not the tree's current item, so a path typed by hand is taken as it
// stands.
std::string CChooseDirDlg::Path() const { return path_->text().toStdString(); }

// Shows the root, each folder on the way down and the subfolders of the last one. Item texts end
// in a slash, so joining them from the root down gives the path again, which OpenItem relies on.
void CChooseDirDlg::FillTree(const std::string &path)
{
    namespace fs = std::filesystem;
    // Deletes the items, so no QTreeWidgetItem pointer from before this call may be used after it.
    tree_->clear();
    const QIcon open(FolderImages()[kOpenFolderImage]);
    const QIcon closed(FolderImages()[kClosedFolderImage]);
    // The root, then one item per folder of the path.
    QTreeWidgetItem *last = new QTreeWidgetItem(tree_, {QStringLiteral("/")});
    last->setIcon(0, open);
    std::error_code error;
    // Normalising works on the text alone and does not look at the disk. /usr/lib/../share/
    // becomes /usr/share/, whose last slash leaves no file name, so parent_path makes it
    // /usr/share. The root has no relative path and keeps its slash.
    fs::path absolute = fs::absolute(fs::path(path), error).lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path())
        absolute = absolute.parent_path();
    for (const fs::path &part : absolute.relative_path()) {
        if (part.empty())
            continue;
        last = new QTreeWidgetItem(last, {toQt(part.string()) + '/'});
        last->setIcon(0, open);
        tree_->expandItem(last->parent());
    }
    QStringList children;
    // A folder that cannot be opened shows no children. An entry whose type cannot be read is
    // skipped alone, because the increment sets error anew before the loop tests it. Links to
    // folders are listed, as is_directory follows them.
    for (fs::directory_iterator it(absolute, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !error)
            children.append(toQt(it->path().filename().string()) + '/');
    // Directory iteration comes in no set order.
    children.sort(Qt::CaseInsensitive);
    for (const QString &child : children)
        (new QTreeWidgetItem(last, {child}))->setIcon(0, closed);
    tree_->expandItem(last);
    tree_->setCurrentItem(last);
    tree_->scrollToItem(last);
    path_->setText(QString::fromStdString(absolute.string()));
}

// For share/ below usr/ the text grows from share/ to usr/share/ to /usr/share/, then loses its
// last slash. The length test keeps the root's single slash.
void CChooseDirDlg::OpenItem(QTreeWidgetItem *item)
{
    QString path;
    for (; item != nullptr; item = item->parent())
        path.prepend(item->text(0));
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // The path has to be complete by now: FillTree deletes the item that was double-clicked.
    FillTree(path.toStdString());
}

void CChooseDirDlg::ChooseDrive(int index)
{
    // The one drive has no current directory of its own: its root.
    const QString drive = drives_->GetItemText(index);
    // GetItemText gives an empty text for an index outside the list; the tree then stays as it is.
    if (drive.isEmpty())
        return;
    FillTree(drive.toStdString());
}

}  // namespace petrel
