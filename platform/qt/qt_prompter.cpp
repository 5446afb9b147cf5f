#include "platform/qt/qt_prompter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace platform {

namespace {

// Width a title bar takes besides its caption: the window's icon, its
// three buttons and their spacing.
constexpr int CaptionRoom = 100;

bool haveApplication() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

QWidget *boxParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The suite's texts may end their lines with CR LF or a lone CR.
QString toQt(const std::string &text)
{
    QString result = QString::fromStdString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QMessageBox::Icon qtIcon(IconKind icon)
{
    switch (icon) {
    case IconKind::Error: return QMessageBox::Critical;
    case IconKind::Warning: return QMessageBox::Warning;
    case IconKind::Information: return QMessageBox::Information;
    case IconKind::Question: return QMessageBox::Question;
    case IconKind::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The first button is the default one, as in the classic boxes.
QMessageBox::StandardButton firstButton(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return QMessageBox::Yes;
    case Buttons::RetryCancel: return QMessageBox::Retry;
    case Buttons::Ok:
    case Buttons::OkCancel: break;
    }
    return QMessageBox::Ok;
}

}  // namespace

Answer QtPrompter::messageBox(const MessageBoxRequest &request)
{
    if (!haveApplication())
        return closeAnswer(request.buttons);
    QMessageBox box(qtIcon(request.icon), toQt(request.caption), toQt(request.text), qtButtons(request.buttons),
                    boxParent());
    box.setDefaultButton(firstButton(request.buttons));
    // The box sizes itself to its text; a short text would leave the window
    // system too little room to show the caption (in a bold face, beside
    // the title bar's icon and buttons), which tells what kind of message
    // it is.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int room = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + CaptionRoom;
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return closeAnswer(request.buttons);
    }
}

bool QtPrompter::inputBox(const std::string &prompt, const std::string &title, std::string &value)
{
    if (!haveApplication())
        return false;
    QDialog dialog(boxParent());
    dialog.setWindowTitle(toQt(title));
    auto *label = new QLabel(toQt(prompt), &dialog);
    label->setObjectName(QStringLiteral("prompt"));
    auto *edit = new QLineEdit(QString::fromStdString(value), &dialog);
    edit->setObjectName(QStringLiteral("value"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->selectAll();
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = edit->text().toStdString();
    return true;
}

void QtPrompter::beep(IconKind)
{
    if (haveApplication())
        QApplication::beep();
}

}  // namespace platform
