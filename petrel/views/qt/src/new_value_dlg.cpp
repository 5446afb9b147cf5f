#include "petrel/views/qt/new_value_dlg.h"

#include "petrel/shell/qt/petrel_app.h"
#include "platform/prompter.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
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

CNewValueDlg::CNewValueDlg(const QString &caption, const QString &initial, QWidget *parent)
    : QDialog(parent), edit_(new ValueEdit(initial))
{
    setObjectName(QString::number(kId));
    setWindowTitle(caption);
    edit_->setObjectName(QStringLiteral("1004"));
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    edit_->setFocus();
}

QString CNewValueDlg::Text() const { return edit_->text(); }

QString TypedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return {};
    return text.left(1);
}

void AskNewValue(CPetrelApp &app, QWidget *parent, const QString &caption, const QString &initial,
                 const std::function<std::string(const std::string &)> &store)
{
    CNewValueDlg dialog(caption, initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string refused = store(dialog.Text().toStdString());
    if (!refused.empty())
        platform::showMessageBox("Petrel", refused, platform::IconKind::Warning);
    app.RefreshAllViews();
}

}  // namespace petrel
