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
#include <QWindow>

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
    : edit_(new ValueEdit(initial)), owner_(parent != nullptr ? parent->window() : nullptr)
{
    setObjectName(QString::number(kId));
    setWindowTitle(caption);
    // Modal to itself alone: the windows behind it still take the keys the
    // window system sends them, and eventFilter hands those on.
    setWindowModality(Qt::WindowModal);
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
    QCoreApplication::instance()->installEventFilter(this);
}

CNewValueDlg::~CNewValueDlg() { QCoreApplication::instance()->removeEventFilter(this); }

QString CNewValueDlg::Text() const { return edit_->text(); }

void CNewValueDlg::showEvent(QShowEvent *event)
{
    // Where a dialog of the window that opened it stands: over its middle.
    if (owner_ != nullptr && !event->spontaneous())
        move(owner_->geometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

bool CNewValueDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (!isVisible())
        return false;
    // What is the dialog's own goes its way.
    if (auto *window = qobject_cast<QWindow *>(watched); window != nullptr && window == windowHandle())
        return false;
    if (auto *widget = qobject_cast<QWidget *>(watched); widget != nullptr && widget->window() == this)
        return false;
    if (!watched->isWidgetType() && !watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Typed before the window system gave this dialog the focus: the
        // keys went to the window behind. They belong here.
        const auto *key = static_cast<QKeyEvent *>(event);
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(edit_, &copy);
        return true;
    }
    case QEvent::ShortcutOverride:
        // No command of the window behind runs meanwhile.
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        raise();
        activateWindow();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        event->ignore();
        return true;
    default: return false;
    }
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
