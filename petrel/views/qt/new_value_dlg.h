// The New Value dialog of the simulator views: one line to type a value in,
// with a caption that names the row and a note of the radix the value is
// read in. Typing goes on after the initial text (the characters typed in
// the view that opened it), and keys typed while the dialog comes up reach
// it, however quickly they come.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QKeyEvent;
class QLineEdit;

namespace petrel {

class CPetrelApp;

class CNewValueDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kId = 132;
    CNewValueDlg(const QString &caption, const QString &initial, const QString &note, QWidget *parent = nullptr);

    QString Text() const;

protected:
    // Until the dialog has the keyboard's focus, its line takes the keys.
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    QLineEdit *edit_;
};

// The character a key typed that opens the dialog: code 20H or more,
// without Ctrl or Alt; empty for any other key.
QString TypedCharacter(const QKeyEvent &event);

// The first character typed in a view and those already on their way
// behind it, which the view hands to TakeTypedKey meanwhile: so the dialog
// opens with all of them.
QString GatherTypedKeys(const QString &first);
// While keys are gathered: takes a typed character (or a Backspace) into
// them, true; false for any other key, and when none are gathered.
bool TakeTypedKey(const QKeyEvent &event);

// The dialog; on OK `store` takes the text and gives the message for a
// refusal (the old value then stays), which the user is shown; then every
// view of the program again.
void AskNewValue(CPetrelApp &app, QWidget *parent, const QString &caption, const QString &initial, int typedRadix,
                 const std::function<std::string(const std::string &)> &store);

}  // namespace petrel
