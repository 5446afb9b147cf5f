/*
 * Lets the user set up a search in files and keeps the choices in the profile. The constructor
 * fills the controls through ReadFindInFilesOptions and the saved histories; accept writes them
 * back under the same names, so that function then gives what was last confirmed. Cancel writes
 * nothing. The browse button runs ZDirectoryDialog, a wrapper of Qt's file dialog, whose result
 * goes only into the folder box until the user confirms.
 */
#include "plover51/output/find_in_files_dlg.h"

#include "plover51/shell/profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace plover51 {

namespace {

const QString Section = QStringLiteral("FindInFiles");
constexpr int HistorySize = 10;
constexpr int MaxText = 256;

QString profileText(const QString &name) { return QString::fromStdString(GetProfileString(Section, name, {})); }

QStringList readHistory(const QString &prefix)
{
    // Entries are numbered from 0, as in Keyword0 to Keyword9, and the first empty one ends the
    // list; writeHistory therefore fills the places left over with empty texts.
    QStringList texts;
    for (int i = 0; i < HistorySize; ++i) {
        const QString text = profileText(prefix + QString::number(i));
        if (text.isEmpty())
            break;
        texts.append(text);
    }
    return texts;
}

// The text first, then the rest of the list without it; the first ten
// written, empty texts for missing entries.
void writeHistory(QComboBox &combo, const QString &prefix, const QString &selectedName)
{
    // Taken before removeItem, which can change the text in the edit field.
    const QString text = combo.currentText();
    // The flags ask for the whole text with its case, so "Timer" and "timer" stay separate entries
    // and only an exact repeat moves to the front.
    if (const int at = combo.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive); at >= 0)
        combo.removeItem(at);
    combo.insertItem(0, text);
    combo.setCurrentIndex(0);
    // Ten places are written whatever the count: with three entries, places 3 to 9 are emptied, so
    // nothing of a longer list comes back. An eleventh entry does not reach the profile.
    for (int i = 0; i < HistorySize; ++i)
        WriteProfileString(Section, prefix + QString::number(i),
                           i < combo.count() ? combo.itemText(i).toStdString() : std::string());
    WriteProfileString(Section, selectedName, text.toStdString());
}

QComboBox *makeCombo(int id, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setEditable(true);
    // Without NoInsert, Enter in the field would add an item of its own beside those writeHistory
    // puts in order.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(MaxText);
    combo->setMinimumWidth(300);
    return combo;
}

QCheckBox *makeCheck(int id, const char *text, QWidget *parent)
{
    auto *check = new QCheckBox(QString::fromLatin1(text), parent);
    check->setObjectName(QString::number(id));
    return check;
}

}  // namespace

FindInFilesOptions ReadFindInFilesOptions()
{
    FindInFilesOptions options;
    options.keyword = GetProfileString(Section, QStringLiteral("SelectedKeyword"), {});
    options.patterns = GetProfileString(Section, QStringLiteral("SelectedFilter"), {});
    options.folder = GetProfileString(Section, QStringLiteral("SelectedPath"), {});
    // The last argument stands for a value the profile lacks: case and sub-folders are on then and
    // whole word is off, as in FindInFilesOptions itself.
    options.caseSensitive = GetProfileInt(Section, QStringLiteral("CaseSensitive"), 1) != 0;
    options.wholeWord = GetProfileInt(Section, QStringLiteral("WholeWord"), 0) != 0;
    options.subfolders = GetProfileInt(Section, QStringLiteral("SearchSubdirectories"), 1) != 0;
    return options;
}

ZFindInFilesDlg::ZFindInFilesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("108"));
    setWindowTitle(QStringLiteral("Find in Files"));

    keyword_ = makeCombo(1020, this);
    patterns_ = makeCombo(1021, this);
    folder_ = makeCombo(1022, this);
    auto *browse = new QPushButton(QStringLiteral("&..."), this);
    browse->setObjectName(QStringLiteral("1003"));
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    wholeWord_ = makeCheck(1023, "&Whole word only", this);
    caseSensitive_ = makeCheck(1024, "&Case sensitive", this);
    subfolders_ = makeCheck(1025, "Search sub&directories", this);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *search = buttons->addButton(QStringLiteral("&Search"), QDialogButtonBox::AcceptRole);
    search->setObjectName(QStringLiteral("1"));
    search->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ZFindInFilesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZFindInFilesDlg::reject);
    connect(browse, &QPushButton::clicked, this, &ZFindInFilesDlg::OnBrowse);

    auto *grid = new QGridLayout(this);
    auto label = [this](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        // Without a buddy the letter marked by "&" in the label would not move the focus to its
        // field.
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("&Keyword :", keyword_), 0, 0);
    grid->addWidget(keyword_, 0, 1, 1, 2);
    grid->addWidget(label("&File Name/Type :", patterns_), 1, 0);
    grid->addWidget(patterns_, 1, 1, 1, 2);
    grid->addWidget(label("Start &Path :", folder_), 2, 0);
    grid->addWidget(folder_, 2, 1);
    grid->addWidget(browse, 2, 2);
    grid->addWidget(wholeWord_, 3, 1, 1, 2);
    grid->addWidget(caseSensitive_, 4, 1, 1, 2);
    grid->addWidget(subfolders_, 5, 1, 1, 2);
    grid->addWidget(buttons, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // The start: options, patterns, histories and the folder from the
    // profile.
    const FindInFilesOptions options = ReadFindInFilesOptions();
    wholeWord_->setChecked(options.wholeWord);
    caseSensitive_->setChecked(options.caseSensitive);
    subfolders_->setChecked(options.subfolders);
    patterns_->addItems({QStringLiteral("*.c;*.h"), QStringLiteral("*.asm;*.inc"),
                         QStringLiteral("*.c;*.h;*.asm;*.inc"), QStringLiteral("*.hex;*.lst;*.txt"),
                         QStringLiteral("*.*")});
    // The filter list is fixed and has no history; a saved filter goes only into the edit field,
    // whether or not the list holds it.
    if (options.patterns.empty())
        patterns_->setCurrentIndex(0);
    else
        patterns_->setEditText(QString::fromStdString(options.patterns));
    keyword_->addItems(readHistory(QStringLiteral("Keyword")));
    // Adding items to an empty combo box selects the first one and shows it, so the saved keyword
    // must be set after the list. The same order holds for the folder below.
    keyword_->setEditText(QString::fromStdString(options.keyword));
    folder_->addItems(readHistory(QStringLiteral("Path")));
    folder_->setEditText(options.folder.empty() ? QDir::currentPath() : QString::fromStdString(options.folder));
}

void ZFindInFilesDlg::OnBrowse()
{
    ZDirectoryDialog chooser(QString(), folder_->currentText(), this);
    if (!chooser.exec())
        return;
    // A folder already in the list is selected there; another goes only into the edit field and
    // becomes an entry when accept runs writeHistory.
    if (const int at = folder_->findText(chooser.folder(), Qt::MatchFixedString | Qt::MatchCaseSensitive); at >= 0)
        folder_->setCurrentIndex(at);
    else
        folder_->setEditText(chooser.folder());
}

void ZFindInFilesDlg::accept()
{
    WriteProfileInt(Section, QStringLiteral("CaseSensitive"), caseSensitive_->isChecked() ? 1 : 0);
    WriteProfileInt(Section, QStringLiteral("WholeWord"), wholeWord_->isChecked() ? 1 : 0);
    WriteProfileInt(Section, QStringLiteral("SearchSubdirectories"), subfolders_->isChecked() ? 1 : 0);
    WriteProfileString(Section, QStringLiteral("SelectedFilter"), patterns_->currentText().toStdString());
    writeHistory(*keyword_, QStringLiteral("Keyword"), QStringLiteral("SelectedKeyword"));
    writeHistory(*folder_, QStringLiteral("Path"), QStringLiteral("SelectedPath"));
    // Closes last, so the profile is complete when exec returns to the caller.
    QDialog::accept();
}

ZDirectoryDialog::ZDirectoryDialog(QString title, QString initialFolder, QWidget *parent, QString name)
    : title_(std::move(title)), initial_(std::move(initialFolder)), parent_(parent), name_(std::move(name))
{
}

bool ZDirectoryDialog::exec()
{
    QFileDialog dialog(parent_, title_.isEmpty() ? QStringLiteral("Open") : title_, initial_);
    dialog.setObjectName(name_);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // On Cancel folder_ keeps its former value, so a caller must go by the result, as OnBrowse
    // does.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder_ = dialog.selectedFiles().first();
    return true;
}

}  // namespace plover51
