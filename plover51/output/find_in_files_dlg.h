#pragma once
// The Find in Files dialog (108) with its histories and options in the
// profile section "FindInFiles", and the folder chooser behind its browse
// button.

#include "plover51/output/find_in_files.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;

namespace plover51 {

// The search the profile holds: the worker runs with these values.
FindInFilesOptions ReadFindInFilesOptions();

class ZFindInFilesDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZFindInFilesDlg(QWidget *parent = nullptr);
    // Search: the values and the histories written to the profile.
    void accept() override;
    // Browse: a folder already in the list is selected, any other becomes
    // the combo's text. The clipboard is left alone.
    void OnBrowse();

private:
    QComboBox *keyword_ = nullptr;
    QComboBox *patterns_ = nullptr;
    QComboBox *folder_ = nullptr;
    QCheckBox *wholeWord_ = nullptr;
    QCheckBox *caseSensitive_ = nullptr;
    QCheckBox *subfolders_ = nullptr;
};

// A folder chooser: a title (none: "Open") and an initial folder, either
// may be empty. The process's current folder is not changed. The name is
// the dialog's object name, by which F1 finds its page of the manual.
class ZDirectoryDialog {
public:
    ZDirectoryDialog(QString title, QString initialFolder, QWidget *parent,
                     QString name = QStringLiteral("ZDirectoryDialog"));
    // True on OK, with the chosen folder.
    bool exec();
    const QString &folder() const { return folder_; }

private:
    QString title_;
    QString initial_;
    QWidget *parent_;
    QString name_;
    QString folder_;
};

}  // namespace plover51
