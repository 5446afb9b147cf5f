/*
 * Asks the user where to save a source, starting in the given folder, and returns an empty string
 * when the dialog is cancelled.
 */
#include "petrel/editor/qt/save_dialog.h"

#include <QFileDialog>

namespace petrel {

std::string askSourceSavePath(QWidget *parent, const std::string &folder)
{
    QFileDialog dialog(parent, QString(), QString::fromStdString(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Added to a name typed without a suffix: "test" becomes "test.a51".
    dialog.setDefaultSuffix(QStringLiteral("a51"));
    dialog.setNameFilters({QStringLiteral("Project Files (*.a51)"), QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace petrel
