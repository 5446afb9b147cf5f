/*
 * Opens the manual in one window on demand and decides which page it shows. The show methods go
 * through open(), which loads the catalog, builds or reuses the window and brings it to the front;
 * they then choose a target and a tab. An event filter on the whole application serves F1 in
 * dialogs, the end of context help and the return of a window lent to a modal dialog. The filter
 * is installed on qApp, so the QApplication must exist first.
 */
#include "platform/qt/program_help.h"

#include "platform/help_catalog.h"
#include "platform/qt/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

// The QPointer turns null by itself when the help it names is destroyed, so the destructor has
// nothing to reset.
QPointer<ProgramHelp> &currentHelp()
{
    static QPointer<ProgramHelp> help;
    return help;
}

}  // namespace

ProgramHelp::ProgramHelp(Setup setup, QObject *parent) : QObject(parent), setup_(std::move(setup))
{
    qApp->installEventFilter(this);
    currentHelp() = this;
}

ProgramHelp *ProgramHelp::current() { return currentHelp().data(); }

ProgramHelp::~ProgramHelp()
{
    // The override cursor belongs to the application, so leaving the mode on would keep the
    // question-mark pointer after this object is gone.
    endContextHelp();
    // The window may have gone with a dialog it was lent to.
    delete window_.data();
}

HelpWindow *ProgramHelp::window() const { return window_.data(); }

HelpWindow *ProgramHelp::open()
{
    const QString folder = setup_.folder ? setup_.folder() : QString();
    // The folder is asked again at each opening: the same answer reuses the loaded window, another
    // one rebuilds it.
    if (window_.isNull() || windowFolder_ != folder) {
        std::string error;
        // Loading comes before the old window is deleted, so a failed load leaves that window and
        // windowFolder_ as they were.
        std::optional<HelpCatalog> catalog = HelpCatalog::load(folder.toStdString(), &error);
        if (!catalog) {
            if (setup_.report)
                setup_.report(tr("The manual cannot be opened.\n%1").arg(QString::fromStdString(error)));
            return nullptr;
        }
        delete window_.data();
        window_ = new HelpWindow(setup_.windowTitle, std::move(*catalog), folder);
        windowFolder_ = folder;
    }
    // A modal dialog blocks every window but its own: while one is up, the
    // help window is lent to it, and comes back when it goes.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window_.data() && window_->parentWidget() != modal) {
        // Read before setParent(), which hides the window and can move it. Qt::Window keeps it a
        // window of its own instead of a child drawn inside the dialog, and show() below makes it
        // visible again.
        const QRect geometry = window_->geometry();
        const bool shown = window_->isVisible();
        window_->setParent(modal, Qt::Window);
        if (shown)
            window_->setGeometry(geometry);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return window_.data();
}

bool ProgramHelp::showTopic(const QString &target)
{
    HelpWindow *window = open();
    if (window == nullptr)
        return false;
    window->showTarget(target.isEmpty() ? QString::fromLatin1(HelpContentsPage.data(), HelpContentsPage.size())
                                        : target);
    window->showTab(HelpWindow::ContentsTab);
    return true;
}

bool ProgramHelp::showKeyword(const QString &word)
{
    const QString key = QString::fromStdString(helpKeyword(word.toStdString()));
    if (key.isEmpty())
        return showTopic(QString());
    HelpWindow *window = open();
    if (window == nullptr)
        return false;
    if (const std::optional<std::string> target = window->catalog().keywordTarget(key.toStdString(),
                                                                                   setup_.keywordPages)) {
        window->showTarget(QString::fromStdString(*target));
        window->showTab(HelpWindow::ContentsTab);
    } else {
        window->showIndex(key);
    }
    return true;
}

QString ProgramHelp::topicOf(const QWidget *widget) const
{
    // The nearest widget wins, and its class chain is tried before its parent. A plain button in a
    // listed dialog finds nothing for itself, then the dialog's target one step up; but an entry
    // for QWidget would already match the button.
    for (const QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        if (const QString topic = w->property("helpTopic").toString(); !topic.isEmpty())
            return topic;
        const QString name = w->objectName();
        for (const Topic &topic : setup_.topics)
            if (!name.isEmpty() && name == QLatin1String(topic.name))
                return QString::fromLatin1(topic.target);
        // className() includes the namespace, and a class without Q_OBJECT reports its nearest
        // base that has it; names in the topics must match that.
        for (const QMetaObject *type = w->metaObject(); type != nullptr; type = type->superClass())
            for (const Topic &topic : setup_.topics)
                if (qstrcmp(type->className(), topic.name) == 0)
                    return QString::fromLatin1(topic.target);
    }
    return QString();
}

bool ProgramHelp::showTopicOf(QWidget *widget) { return showTopic(topicOf(widget)); }

void ProgramHelp::watchDialogs() { watchingDialogs_ = true; }

void ProgramHelp::startContextHelp()
{
    // Override cursors stack, so the flag keeps one set paired with one restore.
    if (contextHelp_)
        return;
    contextHelp_ = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void ProgramHelp::endContextHelp()
{
    if (!contextHelp_)
        return;
    contextHelp_ = false;
    QApplication::restoreOverrideCursor();
}

bool ProgramHelp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Hide:
        // The dialog the window was lent to goes: the window comes back.
        if (watched == window_.data() || window_.isNull() || watched != window_->parentWidget())
            break;
        {
            const QRect geometry = window_->geometry();
            const bool shown = window_->isVisible();
            window_->setParent(nullptr, Qt::Window);
            window_->setGeometry(geometry);
            if (shown)
                window_->show();
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (contextHelp_) {
            if (key->key() == Qt::Key_Escape) {
                endContextHelp();
                // Consumed, so that Escape does not also close the dialog below.
                return true;
            }
            break;
        }
        // Key events also pass through window objects that are no widgets; those go on until a
        // widget receives them.
        if (watchingDialogs_ && widget != nullptr && key->key() == Qt::Key_F1 &&
            key->modifiers() == Qt::NoModifier && qobject_cast<QDialog *>(widget->window()) != nullptr) {
            showTopicOf(widget);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (contextHelp_) {
            endContextHelp();
            showTopicOf(qobject_cast<QWidget *>(watched));
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform
