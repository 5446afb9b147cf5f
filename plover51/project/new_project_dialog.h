#pragma once
// The New Project dialog (107), also Open Project, Save Project As and
// Save Copy of Project: a folder and a name. On OK the project file exists
// (created empty when new) and name() is its full path. The dialog works
// on full paths: it never changes the current folder.

#include "plover51/project/project.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace plover51 {

class CNewProjectDlg : public QDialog {
    Q_OBJECT
public:
    // filterExtension ".zpr" and filterName "Project Files (*.zpr)" of the
    // project template; source: the project of the save modes.
    CNewProjectDlg(const QString &filterExtension, const QString &filterName, const QString &directory,
                   const CProject *source, NewProjectMode mode, bool createSubdirectory, QWidget *parent = nullptr);

    QLineEdit *directoryEdit() const { return directory_; }
    QLineEdit *nameEdit() const { return name_; }
    QPushButton *browseButton() const { return browse_; }
    // The project file's full path, after OK.
    const QString &name() const { return result_; }

    void OnBrowse();
    void OnOK();

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Step { Stay, Cancel, Go };
    void refuse(QLineEdit *field);
    Step createDirectory(const std::string &directory);
    Step enterSubdirectory(std::string &directory, const std::string &name);

    QString extension_;
    QString filterName_;
    const CProject *source_;
    NewProjectMode mode_;
    bool createSubdirectory_;
    bool checked_ = false;
    QLineEdit *directory_;
    QLineEdit *name_;
    QPushButton *browse_;
    QString result_;
};

}  // namespace plover51
