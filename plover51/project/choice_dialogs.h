#pragma once
// The three small question dialogs of the module operations: a text the
// caller fills in, a set of radio buttons, OK and Cancel. Add Module
// Options (105) asks whether a file is copied or used in place, Overwrite
// Warning (200) what to do about a file of the same name, and Delete Module
// Options (206) whether a removed module's file goes too.

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace plover51 {

class ZChoiceDlg : public QDialog {
    Q_OBJECT
public:
    // The explanation (text 1055), at most 512 characters.
    void setText(const QString &text);
    QString text() const;
    // The index of the radio button selected.
    int choice() const;
    void setChoice(int index);
    QRadioButton *radio(int index) const { return radios_.at(static_cast<std::size_t>(index)); }

protected:
    struct Radio {
        int id;
        const char *text;
    };
    ZChoiceDlg(int id, const QString &caption, std::initializer_list<Radio> radios, QWidget *parent);
    // Where a dialog puts more controls, under the radios.
    void addRow(QWidget *widget);

private:
    QLabel *text_;
    std::vector<QRadioButton *> radios_;
    QVBoxLayout *rows_;
};

class CAddModuleOptionsDlg : public ZChoiceDlg {
    Q_OBJECT
public:
    explicit CAddModuleOptionsDlg(QWidget *parent = nullptr);
    // "Duplicate file in target directory" when set (at construction).
    bool duplicate = true;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};

class COverwriteWarningDlg : public ZChoiceDlg {
    Q_OBJECT
public:
    enum Choice { Overwrite, RenameExisting, RenameCopied };
    explicit COverwriteWarningDlg(QWidget *parent = nullptr);
    QLineEdit *newNameEdit() const { return newName_; }
    // Taken from edit 1075 on OK.
    QString newName() const { return newNameText_; }

protected:
    void done(int result) override;

private:
    QLineEdit *newName_;
    QString newNameText_;
};

class CDeleteModuleDlg : public ZChoiceDlg {
    Q_OBJECT
public:
    explicit CDeleteModuleDlg(QWidget *parent = nullptr);
    bool deleteFile() const { return choice() == 1; }
};

}  // namespace plover51
