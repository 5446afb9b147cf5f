/*
 * Builds the first page of an option sheet from a ToolPageLayout, whose pointers lead to the
 * values being edited. onInitDialog copies those values into the widgets, onKillActive checks the
 * folder and copies the widgets back, and onApply has the sheet write the values into its option
 * string. The values are thus a stage between the widgets and the string.
 */
#include "option_sheet.h"

#include "interfaces/optboxutil/optboxutil.h"
#include "optbox51/options/options.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace optbox51 {

void showFieldError(QLineEdit *field, const char *text)
{
    platform::beep(platform::IconKind::Error);
    platform::showMessageBox("Error", text, platform::IconKind::Error, platform::Buttons::Ok);
    field->setFocus();
    field->selectAll();
}

// The base class reads the caption before pageLayout is moved from; the body has to use layout_.
ToolPage::ToolPage(ToolPageLayout pageLayout, OptionSheet &sheet)
    : platform::PropertyPage(pageLayout.caption),
      layout_(std::move(pageLayout)),
      sheet_(sheet),
      processor_(new QComboBox),
      folder_(new QLineEdit)
{
    auto *layout = new QVBoxLayout(this);
    processor_->setObjectName(QStringLiteral("1004"));
    processor_->addItems({QStringLiteral("8051"), QStringLiteral("8052"), QStringLiteral("80515")});
    if (layout_.processorGroup != nullptr) {
        auto *group = new QGroupBox(layout_.processorGroup);
        (new QVBoxLayout(group))->addWidget(processor_);
        layout->addWidget(group);
    } else {
        layout->addWidget(processor_);
    }
    // switches_ gets the order of layout_.switches, as the other methods pair the two by index.
    for (const ToolPageLayout::Switch &s : layout_.switches) {
        auto *box = new QCheckBox(s.label);
        box->setObjectName(s.id);
        switches_.push_back(box);
        layout->addWidget(box);
    }
    auto *group = new QGroupBox(layout_.folderGroup);
    auto *row = new QHBoxLayout(group);
    folder_->setObjectName(layout_.folderEditId);
    auto *change = new QPushButton(QStringLiteral("Change"));
    change->setObjectName(layout_.changeButtonId);
    row->addWidget(folder_);
    row->addWidget(change);
    layout->addWidget(group);
    layout->addStretch();
    connect(change, &QPushButton::clicked, this, [this] { changeFolder(); });
    // Choosing the item shown already is a choice too.
    connect(processor_, &QComboBox::activated, this, [this] { processorChosen_ = true; });
    connect(processor_, &QComboBox::currentIndexChanged, this, [this] { processorChosen_ = true; });
}

void ToolPage::onInitDialog()
{
    processor_->setCurrentIndex(processorItem(*layout_.processor));
    // setCurrentIndex can fire currentIndexChanged, whose handler sets this flag. Cleared
    // afterwards, so that filling the page does not pass for a choice by the user.
    processorChosen_ = false;
    for (std::size_t i = 0; i < switches_.size(); ++i)
        switches_[i]->setChecked(*layout_.switches[i].value != 0);
    folder_->setText(QString::fromStdString(*layout_.folder));
}

void ToolPage::changeFolder()
{
    SetDlgSelDirTitle(layout_.selectTitle);
    char path[1024];
    if (!GetDlgSelDirPath(path, sizeof path))
        return;
    *layout_.folder = path;
    folder_->setText(QString::fromStdString(*layout_.folder));
}

bool ToolPage::onKillActive()
{
    *layout_.folder = folder_->text().toStdString();
    // A refused folder returns before the processor and switch values are touched.
    if (!validIncludeFolder(*layout_.folder)) {
        showFieldError(folder_, layout_.invalidFolderText);
        return false;
    }
    *layout_.processor =
        processorAfterSelection(*layout_.processor, processorChosen_ ? processor_->currentIndex() : -1);
    for (std::size_t i = 0; i < switches_.size(); ++i)
        *layout_.switches[i].value = switches_[i]->isChecked() ? 1 : 0;

    const std::string &text = sheet_.text();
    // Measured against the sheet's current string, not the last state of the widgets: a switch
    // turned on and off again before an apply no longer counts as a change.
    bool modified = intDiffers(text, "Processor", *layout_.processor) ||
        strDiffersIgnoringCase(text, layout_.folderKey, *layout_.folder);
    for (const ToolPageLayout::Switch &s : layout_.switches)
        modified = intDiffers(text, s.key, *s.value) || modified;
    setModified(modified);
    return true;
}

bool ToolPage::onApply()
{
    // A value that did not fit shows in sheet_.complete(), not in the result here.
    sheet_.writeBack();
    return true;
}

}  // namespace optbox51
