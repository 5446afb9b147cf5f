/*
 * Builds the Find and Replace dialogs and turns their controls into SearchOptions for the search
 * functions. One dialog at most is kept in a file-level pointer, and OpenFindDialog reuses it,
 * points it at the given view or replaces it when the other kind is wanted. A button press first
 * offers the text to the frame's find history, then runs the search on the view. Controls are
 * found again by object name, which is their id in decimal.
 */
#include "plover51/editor/find_dialog.h"

#include "plover51/editor/source_view.h"
#include "plover51/editor/text_search.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace plover51 {

namespace {

enum ControlId : int {
    IdFindNext = 1,
    IdCancel = 2,
    IdReplace = 1024,
    IdReplaceAll = 1025,
    IdWholeWord = 1040,
    IdMatchCase = 1041,
    IdUp = 1056,
    IdDown = 1057,
    IdFindWhat = 1152,
    IdReplaceWith = 1153,
};

QString id(int value) { return QString::number(value); }

ZIDEFrameWnd *mainFrame()
{
    CPLOVERApp *app = ThePloverApp();
    return app != nullptr ? app->mainFrame() : nullptr;
}

// Becomes null by itself when the dialog is deleted, so a closed dialog is never reused.
QPointer<ZFindDialog> g_dialog;

}  // namespace

ZFindDialog::ZFindDialog(ZSourceView &view, bool replace, QWidget *parent)
    : QDialog(parent), view_(&view), replace_(replace)
{
    setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // Closing or cancelling deletes the dialog, so each opening after that builds a new one and
    // reads the history and last search afresh.
    setAttribute(Qt::WA_DeleteOnClose);

    findWhat_ = new QComboBox(this);
    findWhat_->setObjectName(id(IdFindWhat));
    findWhat_->setEditable(true);
    // Enter must not add the typed text to the list; the history belongs to the frame and is
    // filled through rememberText.
    findWhat_->setInsertPolicy(QComboBox::NoInsert);
    findWhat_->setMinimumWidth(260);
    if (ZIDEFrameWnd *frame = mainFrame())
        for (const std::string &text : frame->findHistory().texts())
            findWhat_->addItem(QString::fromStdString(text));
    // Set after the history items are added, because the first item put into an empty combo box
    // becomes its current text and would replace this one.
    const SearchOptions &last = LastSearch();
    findWhat_->setEditText(last.text);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fi&nd what:"), findWhat_);
    if (replace_) {
        replaceWith_ = new QLineEdit(this);
        replaceWith_->setObjectName(id(IdReplaceWith));
        fields->addRow(QStringLiteral("Re&place with:"), replaceWith_);
    }
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    wholeWord_->setObjectName(id(IdWholeWord));
    wholeWord_->setChecked(last.wholeWord);
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    matchCase_->setObjectName(id(IdMatchCase));
    matchCase_->setChecked(last.matchCase);

    auto *options = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    checks->addWidget(wholeWord_);
    checks->addWidget(matchCase_);
    checks->addStretch();
    options->addLayout(checks);
    // Both direction buttons exist in either dialog, so options() can read them without a null
    // check. Replace hides them, since they are in no layout there and its searches always go
    // forward.
    up_ = new QRadioButton(QStringLiteral("&Up"), this);
    up_->setObjectName(id(IdUp));
    down_ = new QRadioButton(QStringLiteral("&Down"), this);
    down_->setObjectName(id(IdDown));
    (last.forward ? down_ : up_)->setChecked(true);
    if (!replace_) {
        auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
        auto *radios = new QHBoxLayout(direction);
        radios->addWidget(up_);
        radios->addWidget(down_);
        options->addWidget(direction);
    } else {
        up_->hide();
        down_->hide();
    }

    auto *buttons = new QVBoxLayout;
    // Every button gets its id as object name, which is how updateButtons finds it later.
    auto addButton = [&](int control, const QString &text, void (ZFindDialog::*slot)()) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(id(control));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    QPushButton *findNext = addButton(IdFindNext, QStringLiteral("&Find Next"), &ZFindDialog::onFindNext);
    findNext->setDefault(true);
    if (replace_) {
        addButton(IdReplace, QStringLiteral("&Replace"), &ZFindDialog::onReplace);
        addButton(IdReplaceAll, QStringLiteral("Replace &All"), &ZFindDialog::onReplaceAll);
    }
    addButton(IdCancel, QStringLiteral("Cancel"), &QDialog::reject);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The text was set before this connection existed, so the buttons' first state has to be
    // worked out by a direct call.
    connect(findWhat_, &QComboBox::editTextChanged, this, &ZFindDialog::updateButtons);
    updateButtons();
}

void ZFindDialog::setView(ZSourceView &view) { view_ = &view; }

// Reads the controls afresh at each press. In the Replace dialog forward is true whatever the
// hidden radio buttons hold, for instance after an upward search in the Find dialog.
SearchOptions ZFindDialog::options() const
{
    SearchOptions o;
    o.text = findWhat_->currentText();
    o.matchCase = matchCase_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    o.forward = replace_ || down_->isChecked();
    return o;
}

// An empty text cannot be searched for. The Find dialog has no Replace buttons, so the lookup
// gives null for them and they are passed over.
void ZFindDialog::updateButtons()
{
    const bool any = !findWhat_->currentText().isEmpty();
    for (int control : {IdFindNext, IdReplace, IdReplaceAll})
        if (auto *button = findChild<QPushButton *>(id(control)))
            button->setEnabled(any);
}

// Adds nothing without a frame, for an empty text, or when the history already finds the text at
// position 0, so pressing Find Next repeatedly does not enter the same text again.
void ZFindDialog::rememberText()
{
    const QString text = findWhat_->currentText();
    ZIDEFrameWnd *frame = mainFrame();
    if (frame == nullptr || text.isEmpty() || frame->findHistory().find(text.toStdString()) == 0)
        return;
    frame->AddFindHistory(text);
}

void ZFindDialog::onFindNext()
{
    // The dialog can outlive its view, as its parent is the view's window; the pointer is null
    // once the view is deleted.
    if (!view_)
        return;
    rememberText();
    FindNext(*view_, options());
}

void ZFindDialog::onReplace()
{
    // The replacement field is created only for the Replace dialog and stays null in the Find
    // dialog.
    if (!view_ || replaceWith_ == nullptr)
        return;
    rememberText();
    ReplaceNext(*view_, options(), replaceWith_->text());
}

void ZFindDialog::onReplaceAll()
{
    if (!view_ || replaceWith_ == nullptr)
        return;
    rememberText();
    ReplaceAll(*view_, options(), replaceWith_->text());
}

// The text to find is a selection within one line, otherwise the word at the caret. With "count"
// selected the dialog opens on "count"; with two lines selected it takes the caret's word instead.
ZFindDialog *OpenFindDialog(ZSourceView &view, bool replace)
{
    const QString selected = view.hasSelectedText() && !view.selectedText().contains(QLatin1Char('\n'))
        ? view.selectedText()
        : view.WordAtCaret();
    // The kind is fixed at construction, so a dialog of the other kind is closed. Its deletion is
    // deferred, so the pointer is cleared by hand to make the next test build a new one.
    if (g_dialog && g_dialog->isReplace() != replace) {
        g_dialog->close();
        g_dialog = nullptr;
    }
    if (!g_dialog)
        g_dialog = new ZFindDialog(view, replace, view.window());
    // A reused dialog may still point at the view it was opened on before.
    g_dialog->setView(view);
    // With no word at hand the dialog keeps its text: the last search in a new one, what the user
    // typed in a reused one.
    if (!selected.isEmpty())
        if (auto *text = g_dialog->findChild<QComboBox *>(id(IdFindWhat)))
            text->setEditText(selected);
    g_dialog->show();
    g_dialog->raise();
    g_dialog->activateWindow();
    return g_dialog;
}

}  // namespace plover51
