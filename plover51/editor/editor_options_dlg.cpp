/*
 * Edits the options of three file types through one set of controls that every tab shares. The
 * constructor reads the types from the profile into types_; fillTab puts one type, or the values
 * common to all, into shown_ and the controls, and leaveTab checks the controls and stores them
 * back into types_. Each change of tab therefore leaves the old tab before it fills the new one,
 * and a refused tab size stops the change. Only accept writes the options to the profile, so
 * Cancel drops them.
 */
#include "plover51/editor/editor_options_dlg.h"

#include "plover51/editor/editor_profile.h"
#include "plover51/editor/syntax_coloring_dlg.h"
#include "plover51/shell/message_boxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace plover51 {

namespace {

// Any number other than 0 and the mixed value counts as ticked, so a stored 5 comes back from
// checkValue as 1.
Qt::CheckState checkState(int value)
{
    return value == MixedValue ? Qt::PartiallyChecked : value != 0 ? Qt::Checked : Qt::Unchecked;
}

int checkValue(const QCheckBox &box)
{
    switch (box.checkState()) {
    case Qt::PartiallyChecked: return MixedValue;
    case Qt::Checked: return 1;
    default: return 0;
    }
}

// "Insert spaces" is ticked while "Keep tabs" is off; mixed stays mixed.
int inverted(int value) { return value == MixedValue ? MixedValue : value != 0 ? 0 : 1; }

// Mixed values are left out, apart from the font name, which has a text of its own. Size 9, weight
// 700 and italic 0 read "Courier New, 9 pt, bold"; a mixed weight or italic is -1 and passes
// neither test.
QString fontText(const EditorOptions &o)
{
    QStringList parts;
    parts.append(o.fontName.empty() ? QStringLiteral("(different fonts)") : QString::fromStdString(o.fontName));
    if (o.fontSize != MixedValue)
        parts.append(QStringLiteral("%1 pt").arg(o.fontSize));
    if (o.fontWeight >= 700)
        parts.append(QStringLiteral("bold"));
    if (o.fontItalic == 1)
        parts.append(QStringLiteral("italic"));
    return parts.join(QStringLiteral(", "));
}

}  // namespace

ZEditorOptionsDlg::ZEditorOptionsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("211"));
    setWindowTitle(QStringLiteral("Editor Options"));
    for (std::size_t i = 0; i < types_.size(); ++i)
        types_[i] = OptionsOf(ReadEditorSettings(EditorOptionSections[i]));

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("1107"));
    for (const char *title : {"All Files", "C Files", "Assembly Files", "Default Files"})
        tabs_->addTab(QString::fromLatin1(title));
    tabs_->setExpanding(false);

    auto *font = new QPushButton(QStringLiteral("F&ont..."), this);
    font->setObjectName(QStringLiteral("1027"));
    fontLabel_ = new QLabel(this);
    fontLabel_->setObjectName(QStringLiteral("FontName"));
    fontLabel_->setFrameShape(QFrame::StyledPanel);
    fontLabel_->setMinimumWidth(220);
    tabSize_ = new QLineEdit(this);
    tabSize_->setObjectName(QStringLiteral("1028"));
    // The validator is wider than the allowed 2 to 16 on purpose of the check in leaveTab, which
    // can then refuse a number such as 40 with a message.
    tabSize_->setValidator(new QIntValidator(-99, 999, tabSize_));
    tabSize_->setMaximumWidth(60);
    auto *tabLabel = new QLabel(QStringLiteral("&Tab size:"), this);
    tabLabel->setBuddy(tabSize_);
    showTabs_ = new QCheckBox(QStringLiteral("&Show tabs"), this);
    showTabs_->setObjectName(QStringLiteral("1005"));
    insertSpaces_ = new QCheckBox(QStringLiteral("&Insert spaces"), this);
    insertSpaces_->setObjectName(QStringLiteral("1007"));
    autoIndent_ = new QCheckBox(QStringLiteral("&Auto indent"), this);
    autoIndent_->setObjectName(QStringLiteral("1006"));
    syntaxButton_ = new QPushButton(QStringLiteral("S&yntax coloring..."), this);
    syntaxButton_->setObjectName(QStringLiteral("1030"));

    auto *fontBox = new QGroupBox(QStringLiteral("Font"), this);
    auto *fontRow = new QHBoxLayout(fontBox);
    fontRow->addWidget(fontLabel_, 1);
    fontRow->addWidget(font);
    auto *tabBox = new QGroupBox(QStringLiteral("Tabs and indenting"), this);
    auto *tabGrid = new QGridLayout(tabBox);
    tabGrid->addWidget(tabLabel, 0, 0);
    tabGrid->addWidget(tabSize_, 0, 1, Qt::AlignLeft);
    tabGrid->addWidget(showTabs_, 1, 0, 1, 2);
    tabGrid->addWidget(insertSpaces_, 2, 0, 1, 2);
    tabGrid->addWidget(autoIndent_, 3, 0, 1, 2);
    tabGrid->setColumnStretch(1, 1);

    auto *page = new QVBoxLayout;
    page->addWidget(fontBox);
    page->addWidget(tabBox);
    auto *syntaxRow = new QHBoxLayout;
    syntaxRow->addWidget(syntaxButton_);
    syntaxRow->addStretch(1);
    page->addLayout(syntaxRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ZEditorOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZEditorOptionsDlg::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(page);
    layout->addWidget(buttons);

    connect(font, &QPushButton::clicked, this, &ZEditorOptionsDlg::onFont);
    connect(syntaxButton_, &QPushButton::clicked, this, &ZEditorOptionsDlg::onSyntaxColoring);
    // The bar has already moved when this signal arrives, so showTab must either follow it or move
    // it back.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // A refused tab size takes the bar back to the tab on show.
        if (index >= 0 && index != tabOnShow_)
            showTab(index);
    });
    fillTab(AllFilesTab);
}

int ZEditorOptionsDlg::currentTab() const { return tabOnShow_; }

EditorOptions ZEditorOptionsDlg::shownValues() const { return shown_; }

bool ZEditorOptionsDlg::showTab(int tab)
{
    if (tab < AllFilesTab || tab > DefaultFilesTab)
        return false;
    // The blocker keeps the bar's move back from raising currentChanged and entering showTab a
    // second time.
    if (!leaveTab()) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tabOnShow_);
        return false;
    }
    fillTab(tab);
    return true;
}

void ZEditorOptionsDlg::fillTab(int tab)
{
    tabOnShow_ = tab;
    {
        // When showTab is called from code the bar still stands on the old tab; moving it must not
        // raise the signal again.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    const bool all = tab == AllFilesTab;
    // Tab 0 is "All Files", so a type's tab is one ahead of its place in the set: tab 2, the
    // assembly files, shows types_[1].
    shown_ = all ? CommonOptions(types_) : types_.at(static_cast<std::size_t>(tab - 1));
    syntaxButton_->setEnabled(!all);
    // Only "All Files" can have mixed values, so only there can the user click a box into the
    // third state.
    for (QCheckBox *box : {showTabs_, insertSpaces_, autoIndent_})
        box->setTristate(all);
    tabSize_->setText(shown_.tabSize == MixedValue ? QString() : QString::number(shown_.tabSize));
    showTabs_->setCheckState(checkState(shown_.showTabs));
    // The box shows the opposite of the stored value: keepTabs 0 ticks "Insert spaces". leaveTab
    // inverts it again.
    insertSpaces_->setCheckState(checkState(inverted(shown_.keepTabs)));
    autoIndent_->setCheckState(checkState(shown_.autoIndent));
    showFontLabel();
}

// Takes the controls' values over into types_. The tab size is checked first, so a refusal returns
// before types_ or shown_ has changed.
bool ZEditorOptionsDlg::leaveTab()
{
    const bool all = tabOnShow_ == AllFilesTab;
    const QString sizeText = tabSize_->text().trimmed();
    // Starting from shown_ brings along the font, which has no control to read it back from.
    EditorOptions values = shown_;
    // An empty tab size means mixed on "All Files" only. On a type's tab it fails the conversion
    // to a number and is refused.
    if (all && sizeText.isEmpty()) {
        values.tabSize = MixedValue;
    } else {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || !IsTabSizeAllowed(size)) {
            FormatMessageBox(MB_OK | MB_ICONEXCLAMATION, "Please enter an integer between %d and %d.", MinTabSize,
                             MaxTabSize);
            tabSize_->setFocus();
            tabSize_->selectAll();
            return false;
        }
        values.tabSize = size;
    }
    values.showTabs = checkValue(*showTabs_);
    values.keepTabs = inverted(checkValue(*insertSpaces_));
    values.autoIndent = checkValue(*autoIndent_);
    if (all)
        MergeAllFiles(types_, values);
    else
        types_.at(static_cast<std::size_t>(tabOnShow_ - 1)) = values;
    shown_ = values;
    return true;
}

// Changes only shown_ and the label; the font reaches types_ when the tab is left. All four font
// values are set together, so a choice made on "All Files" replaces the font of all three types,
// mixed or not.
void ZEditorOptionsDlg::setChosenFont(const QString &face, int pointSize, bool bold, bool italic)
{
    shown_.fontName = face.toStdString();
    shown_.fontSize = pointSize;
    // The weight is reduced to two values: a stored 600 becomes 400 once a font that is not bold
    // is chosen.
    shown_.fontWeight = bold ? 700 : 400;
    shown_.fontItalic = italic ? 1 : 0;
    showFontLabel();
}

void ZEditorOptionsDlg::showFontLabel() { fontLabel_->setText(fontText(shown_)); }

void ZEditorOptionsDlg::onFont()
{
    QFont initial(QString::fromStdString(shown_.fontName));
    // A mixed size is -1, which is no point size, so the font then keeps Qt's default size. Mixed
    // weight and italic start as off in the same way.
    if (shown_.fontSize > 0)
        initial.setPointSize(shown_.fontSize);
    initial.setBold(shown_.fontWeight >= 700);
    initial.setItalic(shown_.fontItalic == 1);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("Font"));
    if (ok)
        setChosenFont(chosen.family(), chosen.pointSize(), chosen.bold(), chosen.italic());
}

void ZEditorOptionsDlg::onSyntaxColoring()
{
    // "All Files" has no section of its own, and its index 0 less 1 would lie outside the array.
    if (tabOnShow_ == AllFilesTab)
        return;
    ZSyntaxColoringDlg(EditorOptionSections.at(static_cast<std::size_t>(tabOnShow_ - 1)), this).exec();
}

void ZEditorOptionsDlg::accept()
{
    // The tab on show is not in types_ until it is left. When its tab size is refused the dialog
    // stays open and nothing is written.
    if (!leaveTab())
        return;
    for (std::size_t i = 0; i < types_.size(); ++i) {
        // The section is read again just before writing, because types_ holds only eight of its
        // values. The colours, keywords and comment marks are written back as the profile has them
        // now.
        EditorSettings settings = ReadEditorSettings(EditorOptionSections[i]);
        SetOptions(settings, types_[i]);
        WriteEditorSettings(EditorOptionSections[i], settings);
    }
    QDialog::accept();
}

}  // namespace plover51
