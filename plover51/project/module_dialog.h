#pragma once
// The module dialog (106): Create New Module without a module, Module
// Properties with one. It checks the name against the language, creates
// the file of a new module (or brings an existing one in), and renames
// and updates a module whose properties change. Names are taken in the
// project folder; the current folder is not changed.

#include <QDialog>
#include <QString>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace plover51 {

class CModule;
class CProject;

class CModuleDlg : public QDialog {
    Q_OBJECT
public:
    CModuleDlg(CProject &project, CModule *module, QWidget *parent = nullptr);

    // The caption; empty gives "Create New Module" or "Module Properties".
    QString title;

    // After OK: in create mode the new file's full path, and whether the
    // dialog made the file (it was not there before).
    std::string name;
    bool createdFile = false;
    std::string description;
    int language = 0;
    int moduleType = 0;
    int editor = 0;
    bool exclude = false;

    bool createMode() const { return module_ == nullptr; }
    QLineEdit *nameEdit() const { return name_; }
    QPlainTextEdit *descriptionEdit() const { return description_; }
    QCheckBox *excludeCheck() const { return exclude_; }
    QComboBox *typeCombo() const { return type_; }
    QComboBox *languageCombo() const { return language_; }
    QComboBox *editorCombo() const { return editor_; }

    void OnOK();
    virtual bool CreateModuleFile();
    virtual bool ApplyProperties();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refuse(QWidget *field);
    void onlyFirstItem(QComboBox *combo, const char *what);

    CProject &project_;
    CModule *module_;
    QLineEdit *name_;
    QPlainTextEdit *description_;
    QCheckBox *exclude_;
    QComboBox *type_;
    QComboBox *language_;
    QComboBox *editor_;
};

}  // namespace plover51
