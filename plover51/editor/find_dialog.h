#pragma once
// The Find and Replace dialogs of the source editor. They stay open while
// the user searches the view they were opened on; their texts join the
// frame's find history. Controls carry the ids of the classic find box:
// 1152 the text to find, 1153 the replacement, 1040 whole word, 1041 match
// case, 1056/1057 up/down, 1 Find Next, 1024 Replace, 1025 Replace All,
// 2 Cancel.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace plover51 {

class ZSourceView;
struct SearchOptions;

class ZFindDialog : public QDialog {
    Q_OBJECT
public:
    ZFindDialog(ZSourceView &view, bool replace, QWidget *parent);

    bool isReplace() const { return replace_; }
    void setView(ZSourceView &view);
    SearchOptions options() const;

private:
    void rememberText();
    void onFindNext();
    void onReplace();
    void onReplaceAll();
    void updateButtons();

    QPointer<ZSourceView> view_;
    bool replace_;
    QComboBox *findWhat_ = nullptr;
    QLineEdit *replaceWith_ = nullptr;
    QCheckBox *wholeWord_ = nullptr;
    QCheckBox *matchCase_ = nullptr;
    QRadioButton *up_ = nullptr;
    QRadioButton *down_ = nullptr;
};

// Opens (or brings up) the Find or the Replace dialog on the view, with the
// word at its caret or its selection as the text to find.
ZFindDialog *OpenFindDialog(ZSourceView &view, bool replace);

}  // namespace plover51
