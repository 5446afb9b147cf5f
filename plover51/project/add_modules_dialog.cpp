/*
 * Offers three ways of bringing files into a project and carries out the dropped-file case. The
 * constructor fills the list from the dropped paths or, without any, from the clipboard project's
 * modules. OK hands the dialog to the import callback, whose result decides whether it closes.
 * ImportDropped reads the radios and sends each dropped path to the project.
 */
#include "plover51/project/add_modules_dialog.h"

#include "plover51/project/dialog_buttons.h"
#include "plover51/project/project.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plover51 {

namespace {

// The longest dropped path the list shows.
constexpr qsizetype MaxDroppedPath = 260;

}  // namespace

CAddModulesDlg::CAddModulesDlg(std::vector<std::string> dropped, const CProject *clipboard, QWidget *parent)
    : QDialog(parent), dropped_(std::move(dropped)), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("205"));
    setWindowTitle(QStringLiteral("Add Modules"));
    list_->setObjectName(QStringLiteral("1104"));
    list_->setMinimumSize(460, 140);
    const struct {
        int id;
        const char *text;
    } radios[] = {
        {1105, "Duplicate files in target directory (Overwrite existing files)"},
        {1106, "Use files in source directory"},
        {1107, "Individually ask module inclusion options"},
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    for (int i = 0; i < 3; ++i) {
        radios_[i] = new QRadioButton(QString::fromLatin1(radios[i].text), this);
        radios_[i]->setObjectName(QString::number(radios[i].id));
        layout->addWidget(radios_[i]);
    }
    // The buttons share a parent, so Qt keeps one checked at a time; the first is the default.
    radios_[0]->setChecked(true);
    if (!dropped_.empty()) {
        // Only the text shown is cut; dropped_ keeps the full paths, which ImportDropped uses.
        for (const std::string &path : dropped_)
            list_->addItem(QString::fromStdString(path).left(MaxDroppedPath));
    } else if (clipboard != nullptr) {
        for (const auto &module : clipboard->modules())
            list_->addItem(QString::fromStdString(module->GetPath()));
    }
    QDialogButtonBox *buttons = MakeDialogButtons(*this, HelpButton::Without);
    layout->addWidget(buttons);
    // An empty std::function throws when called, so import is tested first.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (import && import(*this))
            accept();
    });
}

bool CAddModulesDlg::duplicate() const { return radios_[0]->isChecked(); }

bool CAddModulesDlg::askEach() const { return radios_[2]->isChecked(); }

void CAddModulesDlg::ImportDropped(CProject &project) const
{
    for (std::size_t i = 0; i < dropped_.size(); ++i) {
        // With the second radio, askEach() and duplicate() are both false, so all three flags are
        // passed as false.
        if (askEach())
            project.ImportDroppedModule(dropped_, i, true, false, false);
        else
            project.ImportDroppedModule(dropped_, i, false, duplicate(), false);
    }
}

}  // namespace plover51
