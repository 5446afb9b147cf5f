/*
 * Shows the Find and Replace dialogs, which pass their text and options on through the profile
 * section "Search". Both start from the saved options and history, and a text given by the caller
 * goes before the history. Find writes the profile when it is accepted, then closes. Replace stays
 * open and works on the editor view it was given: each action saves first, then searches or
 * replaces, and takes the view's selection as the current match.
 */
#include "petrel/find/qt/find_dialog.h"

#include "control_ids.h"
#include "petrel/editor/editor_message.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/find/qt/search_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace petrel {

namespace {

// The text, or with none the history's first item.
void presetText(QComboBox &combo, const std::string &text)
{
    // Has to follow LoadHistory, which leaves the combo box with no current item and an empty edit
    // line.
    if (!text.empty())
        combo.setEditText(QString::fromStdString(text));
    else if (combo.count() > 0)
        combo.setCurrentIndex(0);
}

QPushButton *button(const char *text, int id, QWidget *parent)
{
    auto *b = withId(new QPushButton(QString::fromLatin1(text), parent), id);
    // QDialog would otherwise let a focused button take the Enter key from the default button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

SearchOptionControls::SearchOptionControls(const Profile &profile, QWidget *parent)
    : wholeWords(withId(new QCheckBox(QStringLiteral("Match &whole words only"), parent), 1006)),
      matchCase(withId(new QCheckBox(QStringLiteral("Match &case"), parent), 1007)),
      up(withId(new QRadioButton(QStringLiteral("&Up"), parent), 1008)),
      down(withId(new QRadioButton(QStringLiteral("&Down"), parent), 1009))
{
    const SearchOptions options = LoadSearchOptions(profile);
    wholeWords->setChecked(options.wholeWords);
    matchCase->setChecked(options.matchCase);
    (options.direction == kDirectionDown ? down : up)->setChecked(true);
}

void SearchOptionControls::Save(Profile &profile) const
{
    // The Find In Files dialog writes MatchCase and WholeWords to the same keys, so these two
    // choices carry over between the dialogs.
    profile.WriteInt(kSearchSection, "Direction", down->isChecked() ? kDirectionDown : kDirectionUp);
    profile.WriteInt(kSearchSection, "MatchCase", matchCase->isChecked() ? 1 : 0);
    profile.WriteInt(kSearchSection, "WholeWords", wholeWords->isChecked() ? 1 : 0);
}

namespace {

// Find what (and Replace with) above, the options below left, the
// direction beside them, the buttons at the right.
void layOut(QDialog &dialog, QFormLayout *texts, SearchOptionControls &options, QVBoxLayout *buttons)
{
    auto *direction = new QGroupBox(QStringLiteral("Direction"), &dialog);
    auto *directions = new QHBoxLayout(direction);
    // Adding the buttons to this layout makes the group box their parent. Both have to move, since
    // Qt keeps radio buttons exclusive among siblings.
    directions->addWidget(options.up);
    directions->addWidget(options.down);

    auto *checks = new QVBoxLayout;
    checks->addWidget(options.wholeWords);
    checks->addWidget(options.matchCase);
    checks->addStretch();

    auto *lower = new QHBoxLayout;
    lower->addLayout(checks);
    lower->addWidget(direction);

    auto *left = new QVBoxLayout;
    left->addLayout(texts);
    left->addLayout(lower);

    buttons->addStretch();
    auto *all = new QHBoxLayout(&dialog);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    // The dialog takes the size its contents ask for and cannot be resized.
    all->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace

CFindDlg::CFindDlg(Profile &profile, const std::string &text, QWidget *parent)
    : QDialog(parent), profile_(profile), find_(MakeHistoryCombo(1005, this)), options_(profile, this)
{
    setObjectName(QStringLiteral("133"));
    setWindowTitle(QStringLiteral("Find"));
    LoadHistory(profile, "Find", *find_);
    presetText(*find_, text);

    auto *texts = new QFormLayout;
    texts->addRow(QStringLiteral("Fi&nd what:"), find_);
    auto *findNext = withId(new QPushButton(QStringLiteral("&Find Next"), this), 1);
    findNext->setDefault(true);
    auto *cancel = button("Cancel", 2, this);
    connect(findNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findNext);
    buttons->addWidget(cancel);
    layOut(*this, texts, options_, buttons);
}

// Everything is written before the base call ends exec, so the caller can read the search back at
// once. SaveHistory puts the text in Find1, the key LoadLastSearch reads. Cancel goes to reject
// and writes nothing.
void CFindDlg::accept()
{
    options_.Save(profile_);
    profile_.WriteString(kSearchSection, "LastSearch", find_->currentText());
    SaveHistory(profile_, "Find", *find_);
    QDialog::accept();
}

CReplaceDlg::CReplaceDlg(Profile &profile, CEditorView &view, const std::string &text, QWidget *parent)
    : QDialog(parent),
      profile_(profile),
      view_(view),
      find_(MakeHistoryCombo(1005, this)),
      replace_(MakeHistoryCombo(1010, this)),
      options_(profile, this)
{
    setObjectName(QStringLiteral("135"));
    setWindowTitle(QStringLiteral("Replace"));
    LoadHistory(profile, "Find", *find_);
    LoadHistory(profile, "Replace", *replace_);
    presetText(*find_, text);
    if (replace_->count() > 0)
        replace_->setCurrentIndex(0);

    auto *texts = new QFormLayout;
    texts->addRow(QStringLiteral("Fi&nd what:"), find_);
    texts->addRow(QStringLiteral("Re&place with:"), replace_);
    auto *findNext = button("&Find Next", 1013, this);
    auto *replaceOne = button("&Replace", 1011, this);
    auto *replaceAll = button("Replace &All", 1012, this);
    auto *cancel = button("Cancel", 2, this);
    connect(findNext, &QPushButton::clicked, this, &CReplaceDlg::FindNext);
    connect(replaceOne, &QPushButton::clicked, this, &CReplaceDlg::Replace);
    connect(replaceAll, &QPushButton::clicked, this, &CReplaceDlg::ReplaceAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {findNext, replaceOne, replaceAll, cancel})
        buttons->addWidget(b);
    layOut(*this, texts, options_, buttons);
}

// Swallows Enter before QDialog can act on it, so the key neither runs an action nor closes the
// dialog. Other keys go on, which keeps Escape working.
void CReplaceDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// Brings the profile up to date before the view is used, as the view's FindNext is handed neither
// text nor options.
void CReplaceDlg::Save()
{
    options_.Save(profile_);
    profile_.WriteString(kSearchSection, "LastSearch", find_->currentText());
    profile_.WriteString(kSearchSection, "Find1", find_->currentText());
    profile_.WriteString(kSearchSection, "Replace1", replace_->currentText());
    // The lists are written once per dialog; later saves change key 1 alone. With foo and bar in
    // the list, searching abc writes abc, foo, bar to Find1 to Find3, and searching xyz next makes
    // that xyz, foo, bar.
    if (!historySaved_) {
        SaveHistory(profile_, "Find", *find_);
        SaveHistory(profile_, "Replace", *replace_);
        historySaved_ = true;
    }
}

void CReplaceDlg::Finished() { showEditorMessage("Finished searching for: " + find_->currentText().toStdString()); }

void CReplaceDlg::FindNext()
{
    Save();
    view_.FindNext(true);
}

void CReplaceDlg::Replace()
{
    // With nothing selected there is no match to replace yet, so this press only looks for one.
    if (!view_.editor().hasSelection())
        return FindNext();
    Save();
    view_.ReplaceSelection(replace_->currentText().toStdString());
    // Selects the next match for the next press; no selection afterwards is taken as the end of
    // the search.
    view_.FindNext(false);
    if (!view_.editor().hasSelection())
        Finished();
}

void CReplaceDlg::ReplaceAll()
{
    // If the search leaves nothing selected, no text is changed and Finished is not called.
    if (!view_.editor().hasSelection()) {
        FindNext();
        if (!view_.editor().hasSelection())
            return;
    }
    // An existing selection skips the FindNext above and its save, and LoadLastSearch below reads
    // what is saved here.
    Save();
    const std::string findText = find_->currentText().toStdString();
    const std::string replaceText = replace_->currentText().toStdString();
    const SearchRequest search = LoadLastSearch(profile_);
    // The matches there are before the first replacement, each replaced
    // once: text a replacement brings in is never searched, whatever the
    // direction. From the last to the first, so the places before each
    // replacement stay where they were.
    const std::vector<TextPosition> matches =
        view_.document().FindAll(findText, search.matchCase, search.wholeWords);
    const int length = static_cast<int>(findText.size());
    for (auto at = matches.rbegin(); at != matches.rend(); ++at) {
        // A match for cat at column 4 has length 3, so columns 4 to 7 of its line are selected and
        // then replaced.
        view_.editor().select(*at, {at->column + length, at->line});
        view_.ReplaceSelection(replaceText);
    }
    Finished();
}

}  // namespace petrel
