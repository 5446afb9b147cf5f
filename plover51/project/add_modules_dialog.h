#pragma once
// The Add Modules dialog (205): the files dropped on a project, or the
// modules of the project manager's clipboard, and how they come in: copied
// into the project folder (over files of the same names), used where they
// are, or asked about one by one.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QRadioButton;

namespace plover51 {

class CProject;

class CAddModulesDlg : public QDialog {
    Q_OBJECT
public:
    // dropped: the dropped files; empty when pasting the clipboard's
    // modules (clipboard may then be null).
    CAddModulesDlg(std::vector<std::string> dropped, const CProject *clipboard, QWidget *parent = nullptr);

    // What OK does with the dialog; false (or none) keeps it open: no
    // project is selected, or there is nothing to paste.
    std::function<bool(CAddModulesDlg &)> import;

    bool duplicate() const;
    bool askEach() const;
    bool pasting() const { return dropped_.empty(); }
    QListWidget *list() const { return list_; }
    QRadioButton *radio(int index) const { return radios_[index]; }

    // The dropped files into the project, each as the radios say.
    void ImportDropped(CProject &project) const;

private:
    std::vector<std::string> dropped_;
    QListWidget *list_;
    QRadioButton *radios_[3];
};

}  // namespace plover51
