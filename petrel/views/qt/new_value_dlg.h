// The New Value dialog of the simulator views: one line to type a value in,
// with a caption that names the row and a note of the radix the value is
// read in. Typing goes on after the initial text (the character typed in
// the view that opened it), and keys typed while the dialog comes up reach
// it, however quickly they come.
#pragma once

#include <QDialog>
#include <QPointer>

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
    // Stands over the middle of the parent's window.
    CNewValueDlg(const QString &caption, const QString &initial, const QString &note, QWidget *parent = nullptr);
    ~CNewValueDlg() override;

    QString Text() const;

protected:
    void showEvent(QShowEvent *event) override;
    // While the dialog is up, the program's other windows take no input of
    // their own: a click brings the dialog to the front, and keys that the
    // window system still sends them (typed before the dialog had the
    // keyboard's focus) go to the dialog's line.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit_;
    QPointer<QWidget> owner_;
};

// The character a key typed that opens the dialog: code 20H or more,
// without Ctrl or Alt; empty for any other key.
QString TypedCharacter(const QKeyEvent &event);

// The dialog; on OK `store` takes the text and gives the message for a
// refusal (the old value then stays), which the user is shown; then every
// view of the program again.
void AskNewValue(CPetrelApp &app, QWidget *parent, const QString &caption, const QString &initial, int typedRadix,
                 const std::function<std::string(const std::string &)> &store);

}  // namespace petrel
