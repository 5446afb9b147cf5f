// The Find dialog (133) and the Replace dialog (135) of the source views.
// Every control's object name is its id.
#pragma once

#include "petrel/shell/qt/profile.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace petrel {

class CEditorView;

// The options both dialogs share: whole words (1006), match case (1007),
// Up (1008) and Down (1009).
class SearchOptionControls {
public:
    SearchOptionControls(const Profile &profile, QWidget *parent);
    QCheckBox *wholeWords;
    QCheckBox *matchCase;
    QRadioButton *up;
    QRadioButton *down;
    void Save(Profile &profile) const;
};

class CFindDlg : public QDialog {
    Q_OBJECT

public:
    // The text is the word at the view's caret; empty, the last search.
    CFindDlg(Profile &profile, const std::string &text, QWidget *parent = nullptr);

    // Find Next: the options, LastSearch, Find1 and the history saved.
    void accept() override;

private:
    Profile &profile_;
    QComboBox *find_;
    SearchOptionControls options_;
};

class CReplaceDlg : public QDialog {
    Q_OBJECT

public:
    CReplaceDlg(Profile &profile, CEditorView &view, const std::string &text, QWidget *parent = nullptr);

    void FindNext();
    void Replace();
    void ReplaceAll();

protected:
    // Enter searches nothing and closes nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Save();
    void Finished();

    Profile &profile_;
    CEditorView &view_;
    QComboBox *find_;
    QComboBox *replace_;
    SearchOptionControls options_;
    bool historySaved_ = false;
};

}  // namespace petrel
