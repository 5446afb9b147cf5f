// The Find In Files dialog (136) and the Choose Directory dialog (137) that
// its "..." button opens. Every control's object name is its id.
#pragma once

#include "petrel/shell/qt/profile.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace petrel {

class CImageComboBox;

class CFindInFilesDlg : public QDialog {
    Q_OBJECT

public:
    // The text is the word at the caret (or none). The folder is the active
    // source's (or none): it comes before the folder history's first item,
    // the last one searched; without either, the home folder.
    CFindInFilesDlg(Profile &profile, const std::string &text, const std::string &folder, QWidget *parent = nullptr);

    // Find: the options, LastSearch and the three histories saved.
    void accept() override;
    // "...": the Choose Directory dialog; its path goes to the folder list's top.
    void ChooseFolder();

    std::string Text() const;
    std::string Filter() const;
    std::string Folder() const;
    bool MatchCase() const;
    bool WholeWords() const;
    bool Subdirectories() const;

private:
    Profile &profile_;
    QComboBox *find_;
    QComboBox *filter_;
    QComboBox *folder_;
    QCheckBox *wholeWords_;
    QCheckBox *matchCase_;
    QCheckBox *subdirectories_;
};

class CChooseDirDlg : public QDialog {
    Q_OBJECT

public:
    explicit CChooseDirDlg(const std::string &path, QWidget *parent = nullptr);

    // The path text (what OK returns).
    std::string Path() const;
    // The tree: the path's folders one below the other, the last one's
    // subfolders sorted under it.
    void FillTree(const std::string &path);
    QTreeWidget *Tree() const { return tree_; }

private:
    void OpenItem(QTreeWidgetItem *item);
    void ChooseDrive(int index);

    QLineEdit *path_;
    QTreeWidget *tree_;
    CImageComboBox *drives_;
};

}  // namespace petrel
