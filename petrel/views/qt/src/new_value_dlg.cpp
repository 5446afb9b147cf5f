#include "petrel/views/qt/new_value_dlg.h"

#include "petrel/shell/qt/petrel_app.h"
#include "petrel/sim/value_format.h"
#include "platform/prompter.h"

#include <QCoreApplication>

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace petrel {

namespace {

// A focused edit keeps its caret after the text instead of selecting it all.
class ValueEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        deselect();
        end(false);
    }
};

}  // namespace

CNewValueDlg::CNewValueDlg(const QString &caption, const QString &initial, const QString &note, QWidget *parent)
    : QDialog(parent), edit_(new ValueEdit(initial))
{
    setObjectName(QString::number(kId));
    setWindowTitle(caption);
    edit_->setObjectName(QStringLiteral("1004"));
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    auto *radix = new QLabel(note);
    radix->setObjectName(QStringLiteral("radix"));
    radix->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(radix);
    layout->addWidget(buttons);
    edit_->setFocus();
}

QString CNewValueDlg::Text() const { return edit_->text(); }

void CNewValueDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Keys typed before the window system moves the focus here would go to
    // the window below, which this dialog blocks: they are lost. The line
    // holds the keyboard until the dialog is active.
    if (!isActiveWindow())
        edit_->grabKeyboard();
}

bool CNewValueDlg::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide)
        edit_->releaseKeyboard();
    return QDialog::event(event);
}

namespace {

QString *gathered = nullptr;

}  // namespace

QString GatherTypedKeys(const QString &first)
{
    QString keys = first;
    if (gathered != nullptr)
        return keys;
    gathered = &keys;
    // The keys already on their way come to the view now, before a dialog
    // takes the keyboard; the view hands them over.
    QCoreApplication::processEvents();
    gathered = nullptr;
    return keys;
}

bool TakeTypedKey(const QKeyEvent &event)
{
    if (gathered == nullptr)
        return false;
    if (event.key() == Qt::Key_Backspace) {
        gathered->chop(1);
        return true;
    }
    const QString typed = TypedCharacter(event);
    gathered->append(typed);
    return !typed.isEmpty();
}

QString TypedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return {};
    return text.left(1);
}

void AskNewValue(CPetrelApp &app, QWidget *parent, const QString &caption, const QString &initial, int typedRadix,
                 const std::function<std::string(const std::string &)> &store)
{
    CNewValueDlg dialog(caption, initial, QString::fromLatin1(TypedRadixNote(typedRadix)), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string refused = store(dialog.Text().toStdString());
    if (!refused.empty())
        platform::showMessageBox("Petrel", refused, platform::IconKind::Warning);
    app.RefreshAllViews();
}

}  // namespace petrel
