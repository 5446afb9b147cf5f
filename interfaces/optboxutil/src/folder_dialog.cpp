/*
 * Runs Qt's folder chooser and copies the choice into the caller's buffer. The caption is one
 * static string shared by both functions, so it must be set before the dialog is opened.
 */
#include "interfaces/optboxutil/optboxutil.h"

#include <QApplication>
#include <QFileDialog>

#include <cstring>
#include <string>

namespace {

QString &selectionTitle()
{
    static QString title;
    return title;
}

}  // namespace

void SetDlgSelDirTitle(const char *title)
{
    if (title != nullptr)
        selectionTitle() = QString::fromStdString(title);
}

int GetDlgSelDirPath(char *path, std::size_t size)
{
    if (path == nullptr || qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return 0;
    // An open modal dialog blocks the other windows, so it comes first as parent.
    QWidget *parent = QApplication::activeModalWidget();
    if (parent == nullptr)
        parent = QApplication::activeWindow();
    QFileDialog dialog(parent, selectionTitle());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    std::string folder = dialog.selectedFiles().first().toStdString();
    // The root folder already ends in a slash and must not gain a second.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // Equal sizes are refused too: ten characters need eleven bytes with the NUL.
    if (folder.size() >= size)
        return 0;
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return 1;
}
