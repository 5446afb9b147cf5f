/*
 * Lets the user edit the syntax colours, comment delimiters and two switches of one editor
 * section. The constructor reads the values from the profile into the controls, with defaults for
 * missing ones. Changes stay in the dialog, where the samples show them at once, and reach the
 * profile only in accept(), so Cancel leaves it as it was. Two tables of profile names and control
 * ids drive both reading and writing, and their order must match the member arrays.
 */
#include "plover51/editor/syntax_coloring_dlg.h"

#include "plover51/editor/editor_options.h"
#include "plover51/editor/rgb_color.h"
#include "plover51/shell/profile.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace plover51 {

namespace {

// One colour: the profile's name for it, the text used when the profile has none, and the ids and
// captions of its button and sample.
struct ColourRow {
    const char *value;
    const char *defaultText;
    int buttonId;
    const char *buttonText;
    int sampleId;
    const char *sampleText;
};

// In the order of ZSyntaxColoringDlg::Colour.
constexpr ColourRow ColourRows[] = {
    {"Keyword", "0,0,192", 32845, "&Change...", 32854, "Keywords"},
    {"Quote", "255,0,0", 32847, "C&hange...", 32855, "Quotes"},
    {"Comment", "0,255,0", 32846, "Ch&ange...", 32856, "Comments"},
    {"Default Text", "0,0,0", 32852, "Cha&nge...", 32857, "Default Text"},
    {"Background", "255,255,255", 32853, "Chan&ge...", 32858, "Background"},
};

// The rows run start, end, start, end; the constructor derives each field's place in the grid from
// that order.
struct DelimiterRow {
    const char *value;
    int id;
};
constexpr DelimiterRow Delimiters[] = {
    {"Comment Start 1", 32848}, {"Comment End 1", 32849}, {"Comment Start 2", 32850}, {"Comment End 2", 32851}};

// QSettings separates nested groups with "/", so a section name such as "A\B" becomes "A/B".
QString sectionGroup(EditorSection section)
{
    return QString::fromLatin1(EditorSectionName(section)).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A value as the profile holds it; a colour written without quotes reads
// back as a list.
QString storedText(QSettings &profile, const char *name, const char *defaultText)
{
    // A missing name gives the default, while one stored with an empty value stays empty. An
    // unquoted 0,0,192 comes back as three strings and is joined to "0,0,192" again.
    const QVariant value = profile.value(QString::fromLatin1(name));
    if (!value.isValid())
        return QString::fromLatin1(defaultText);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

}  // namespace

ZSyntaxColoringDlg::ZSyntaxColoringDlg(EditorSection section, QWidget *parent) : QDialog(parent), section_(section)
{
    setObjectName(QStringLiteral("SyntaxColoring"));
    setWindowTitle(QStringLiteral("Syntax Coloring"));
    const auto profile = OpenProfile();
    profile->beginGroup(sectionGroup(section));

    auto *colourBox = new QGroupBox(QStringLiteral("Colors"), this);
    auto *grid = new QGridLayout(colourBox);
    for (std::size_t i = 0; i < std::size(ColourRows); ++i) {
        const ColourRow &row = ColourRows[i];
        // The index i serves the table, colours_, samples_ and the Colour enumeration alike, so a
        // new colour has to take the same place in each of them.
        colours_[i] = ReadColourText(storedText(*profile, row.value, row.defaultText).toStdString());
        auto *sample = new QLabel(QString::fromLatin1(row.sampleText), this);
        sample->setObjectName(QString::number(row.sampleId));
        sample->setAutoFillBackground(true);
        sample->setFrameShape(QFrame::StyledPanel);
        sample->setMinimumWidth(160);
        sample->setContentsMargins(6, 2, 6, 2);
        samples_[i] = sample;
        auto *button = new QPushButton(QString::fromLatin1(row.buttonText), this);
        button->setObjectName(QString::number(row.buttonId));
        grid->addWidget(sample, static_cast<int>(i), 0);
        grid->addWidget(button, static_cast<int>(i), 1);
        // The index is captured by value, as the loop variable is gone when the button is clicked.
        // A cancelled colour dialog returns an invalid colour, which leaves the old one in place.
        connect(button, &QPushButton::clicked, this, [this, i] {
            const QColor chosen = QColorDialog::getColor(toQColor(colours_[i]), this);
            if (chosen.isValid())
                setColour(static_cast<Colour>(i),
                          {static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                           static_cast<std::uint8_t>(chosen.blue())});
        });
    }

    caseSensitive_ = new QCheckBox(QStringLiteral("Case &sensitive"), this);
    caseSensitive_->setObjectName(QStringLiteral("32844"));
    // Both switches count as on when the profile has no value for them.
    caseSensitive_->setChecked(profile->value(QStringLiteral("Case"), 1).toInt() != 0);
    colouring_ = new QCheckBox(QStringLiteral("&Use syntax coloring"), this);
    colouring_->setObjectName(QStringLiteral("32843"));
    colouring_->setChecked(profile->value(QStringLiteral("Chroma"), 1).toInt() != 0);

    auto *commentBox = new QGroupBox(QStringLiteral("Comment delimiters"), this);
    auto *comments = new QGridLayout(commentBox);
    comments->addWidget(new QLabel(QStringLiteral("Start"), this), 0, 1);
    comments->addWidget(new QLabel(QStringLiteral("End"), this), 0, 2);
    for (std::size_t i = 0; i < std::size(Delimiters); ++i) {
        auto *edit = new QLineEdit(profile->value(QString::fromLatin1(Delimiters[i].value)).toString(), this);
        edit->setObjectName(QString::number(Delimiters[i].id));
        edit->setMaximumWidth(90);
        delimiters_[i] = edit;
        // Two fields share a row: i = 0 and 1 go to row 1, i = 2 and 3 to row 2, with the start in
        // column 1 and the end in column 2. Row 0 holds the headings.
        const int row = static_cast<int>(i / 2) + 1;
        if (i % 2 == 0)
            comments->addWidget(new QLabel(QStringLiteral("Comment %1:").arg(row), this), row, 0);
        comments->addWidget(edit, row, static_cast<int>(i % 2) + 1);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ZSyntaxColoringDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZSyntaxColoringDlg::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(colourBox);
    layout->addWidget(caseSensitive_);
    layout->addWidget(colouring_);
    layout->addWidget(commentBox);
    layout->addWidget(buttons);
    // Called once the samples and colours are complete, because it goes through all of them.
    paintSamples();
}

// at() throws for an index outside the array. All samples are painted again, since a new
// background or default text colour shows in more than its own sample.
void ZSyntaxColoringDlg::setColour(Colour which, Rgb colour)
{
    colours_.at(which) = colour;
    paintSamples();
}

void ZSyntaxColoringDlg::paintSamples()
{
    // Each sample in its colour on the background colour; the background's
    // own sample in the default text colour.
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        // In its own colour the background's sample would be text on the same colour and could not
        // be read.
        const Rgb text = i == BackgroundColour ? colours_[DefaultTextColour] : colours_[i];
        QPalette palette = samples_[i]->palette();
        palette.setColor(QPalette::Window, toQColor(colours_[BackgroundColour]));
        palette.setColor(QPalette::WindowText, toQColor(text));
        samples_[i]->setPalette(palette);
    }
}

// Opens the profile anew, as the constructor's was local to it, and enters the same group so the
// values go back where they were read. The colours are written as text and the switches as 1 or 0,
// the forms the constructor reads. The base class is called last and closes the dialog as
// accepted.
void ZSyntaxColoringDlg::accept()
{
    const auto profile = OpenProfile();
    profile->beginGroup(sectionGroup(section_));
    for (std::size_t i = 0; i < std::size(ColourRows); ++i)
        profile->setValue(QString::fromLatin1(ColourRows[i].value), QString::fromStdString(RgbText(colours_[i])));
    profile->setValue(QStringLiteral("Case"), caseSensitive_->isChecked() ? 1 : 0);
    for (std::size_t i = 0; i < std::size(Delimiters); ++i)
        profile->setValue(QString::fromLatin1(Delimiters[i].value), delimiters_[i]->text());
    profile->setValue(QStringLiteral("Chroma"), colouring_->isChecked() ? 1 : 0);
    QDialog::accept();
}

}  // namespace plover51
