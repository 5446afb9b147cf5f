/*
 * Builds a question dialog from a list of radio buttons and reports the answer as an index into
 * that list. ZChoiceDlg makes the label, the radios and the button row, and leaves an empty layout
 * between them for addRow to fill. The derived dialogs supply id, caption and choices. Two of them
 * override done, which both OK and Cancel pass through, to save their state before the dialog
 * closes.
 */
#include "plover51/project/choice_dialogs.h"

#include "plover51/project/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plover51 {

namespace {

constexpr int MaxText = 512;
constexpr int MaxNewName = 256;

}  // namespace

ZChoiceDlg::ZChoiceDlg(int id, const QString &caption, std::initializer_list<Radio> radios, QWidget *parent)
    : QDialog(parent), text_(new QLabel(this)), rows_(new QVBoxLayout)
{
    setObjectName(QString::number(id));
    setWindowTitle(caption);
    text_->setObjectName(QStringLiteral("1055"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(false);
    text_->setMinimumWidth(360);
    auto *layout = new QVBoxLayout;
    layout->addWidget(text_);
    layout->addSpacing(6);
    for (const Radio &r : radios) {
        auto *radio = new QRadioButton(QString::fromLatin1(r.text), this);
        radio->setObjectName(QString::number(r.id));
        // The position in radios_ is the value choice() returns, so the order of the list passed
        // in carries meaning.
        radios_.push_back(radio);
        layout->addWidget(radio);
    }
    // front() needs at least one radio, so the list must not be empty.
    radios_.front()->setChecked(true);
    layout->addLayout(rows_);
    layout->addSpacing(6);
    QDialogButtonBox *buttons = SetFixedDialogLayout(*this, layout, HelpButton::Without);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void ZChoiceDlg::setText(const QString &text) { text_->setText(text.left(MaxText)); }

QString ZChoiceDlg::text() const { return text_->text(); }

int ZChoiceDlg::choice() const
{
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (radios_[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

// radio() uses at(), so an index outside the list throws std::out_of_range.
void ZChoiceDlg::setChoice(int index) { radio(index)->setChecked(true); }

void ZChoiceDlg::addRow(QWidget *widget) { rows_->addWidget(widget); }

CAddModuleOptionsDlg::CAddModuleOptionsDlg(QWidget *parent)
    : ZChoiceDlg(105, QStringLiteral("Add Module Options"),
                 {{1053, "Duplicate file in target directory"}, {1054, "Use file in source directory"}}, parent)
{
}

void CAddModuleOptionsDlg::showEvent(QShowEvent *event)
{
    // Setting the radio at show time lets a caller change duplicate after construction.
    setChoice(duplicate ? 0 : 1);
    ZChoiceDlg::showEvent(event);
}

void CAddModuleOptionsDlg::done(int result)
{
    // The result is not tested: duplicate takes the selected radio on Cancel as well as on OK.
    duplicate = choice() == 0;
    ZChoiceDlg::done(result);
}

// The radios stand in the order of the Choice enum, so choice() can be compared with its values:
// index 1 is RenameExisting.
COverwriteWarningDlg::COverwriteWarningDlg(QWidget *parent)
    : ZChoiceDlg(
          200, QStringLiteral("Overwrite Warning"),
          {{1057, "Overwrite existing file"}, {1058, "Rename existing file"}, {1059, "Rename the file to be copied"}},
          parent),
      newName_(new QLineEdit(this))
{
    newName_->setObjectName(QStringLiteral("1075"));
    newName_->setMaxLength(MaxNewName);
    newName_->setPlaceholderText(QStringLiteral("New file name for a rename"));
    addRow(newName_);
}

void COverwriteWarningDlg::done(int result)
{
    // After Cancel, newNameText_ keeps what the last OK stored, or stays empty.
    if (result == Accepted)
        newNameText_ = newName_->text();
    ZChoiceDlg::done(result);
}

// deleteFile() tests for index 1, so the entry that deletes must stay second.
CDeleteModuleDlg::CDeleteModuleDlg(QWidget *parent)
    : ZChoiceDlg(
          206, QStringLiteral("Delete Module Options"),
          {{1066, "Remove the module from project (do not delete the module file)"}, {1067, "Delete the module file"}},
          parent)
{
}

}  // namespace plover51
