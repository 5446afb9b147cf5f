#pragma once
// The Editor Options dialog: font, tab size, tabs shown or kept and auto
// indent of the C, assembly and default files, on one tab each or on
// "All Files" for all three at once (three-state check boxes there: a
// value the types do not share is left as each has it). Syntax Coloring
// opens from a type's tab.

#include "plover51/editor/editor_options.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace plover51 {

class ZEditorOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // Tabs in their order; a type tab's index - 1 is its place in the set.
    enum Tab : int { AllFilesTab = 0, CFilesTab = 1, AssemblyFilesTab = 2, DefaultFilesTab = 3 };

    // The three types' values from the profile; "All Files" on show.
    explicit ZEditorOptionsDlg(QWidget *parent = nullptr);

    const EditorOptionsSet &types() const { return types_; }
    int currentTab() const;
    // Shows the tab after leaving the one on show; false, and no change,
    // when that one's values are refused.
    bool showTab(int tab);
    // The font the dialog's font button starts from on the tab on show.
    EditorOptions shownValues() const;
    // The font button's choice, as the font dialog gives it back.
    void setChosenFont(const QString &face, int pointSize, bool bold, bool italic);

    void accept() override;

private:
    bool leaveTab();
    void fillTab(int tab);
    void onFont();
    void onSyntaxColoring();
    void showFontLabel();

    EditorOptionsSet types_;
    EditorOptions shown_;  // the font of the tab on show
    QTabBar *tabs_ = nullptr;
    QLabel *fontLabel_ = nullptr;
    QPushButton *syntaxButton_ = nullptr;
    QLineEdit *tabSize_ = nullptr;
    QCheckBox *showTabs_ = nullptr;
    QCheckBox *insertSpaces_ = nullptr;
    QCheckBox *autoIndent_ = nullptr;
    int tabOnShow_ = AllFilesTab;
};

}  // namespace plover51
