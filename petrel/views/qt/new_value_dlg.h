// The New Value dialog of the simulator views: one line to type a value in,
// with a caption that names the row. Typing goes on after the initial text
// (a character typed in the view that opened it).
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
    CNewValueDlg(const QString &caption, const QString &initial, QWidget *parent = nullptr);

    QString Text() const;

private:
    QLineEdit *edit_;
};

// The character a key typed that opens the dialog: code 20H or more,
// without Ctrl or Alt; empty for any other key.
QString TypedCharacter(const QKeyEvent &event);

// The dialog; on OK `store` takes the text and gives the message for a
// refusal, which the user is shown; then every view of the program again.
void AskNewValue(CPetrelApp &app, QWidget *parent, const QString &caption, const QString &initial,
                 const std::function<std::string(const std::string &)> &store);

}  // namespace petrel
