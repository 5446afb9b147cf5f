/*
 * Lets the user edit the default font, tab, radix, processor and output file settings. The
 * constructor turns stored values into control states, and Values and DefaultRadix turn the states
 * back into values. Both directions rely on the combo boxes being filled in value order, so that
 * an index is a value less the lowest one.
 */
#include "petrel/shell/qt/default_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace petrel {

namespace {

// Returns the control it names, so a member can be created, given its numeric object name and
// stored within one initializer.
template <typename Control> Control *withId(Control *control, int id)
{
    control->setObjectName(QString::number(id));
    return control;
}

}  // namespace

DefaultSettingsDialog::DefaultSettingsDialog(const Settings &settings, std::uint8_t defaultRadix, QWidget *parent)
    : QDialog(parent),
      fontSize_(withId(new QComboBox(this), 1034)),
      tabSize_(withId(new QSpinBox(this), 1035)),
      radix_(withId(new QComboBox(this), 1036)),
      processor_(withId(new QComboBox(this), 1037)),
      listFile_(withId(new QCheckBox(QStringLiteral("Generate list file"), this), 1039)),
      symbolFile_(withId(new QCheckBox(QStringLiteral("Generate symbol file"), this), 1040)),
      hexFile_(withId(new QCheckBox(QStringLiteral("Generate hex file"), this), 1041))
{
    setObjectName(QStringLiteral("152"));
    setWindowTitle(QStringLiteral("Default Settings"));

    for (int size = Settings::kMinFontSize; size <= Settings::kMaxFontSize; ++size)
        fontSize_->addItem(QString::number(size));
    // Entries start at kMinFontSize, so a size two above it is index 2. The size passes through
    // ValidFontSize first, since an index outside the list would leave the box with no selection.
    fontSize_->setCurrentIndex(ValidFontSize(settings.fontSize) - Settings::kMinFontSize);
    tabSize_->setRange(Settings::kMinTabWidth, Settings::kMaxTabWidth);
    tabSize_->setValue(ValidTabWidth(settings.tabWidth));
    radix_->addItems({"Decimal", "Hexadecimal", "ASCII", "Binary"});
    // Radix values run from 1 to 4 and indexes from 0 to 3: 2 selects Hexadecimal, while 0 or 5
    // falls back to Decimal.
    radix_->setCurrentIndex(defaultRadix >= 1 && defaultRadix <= 4 ? defaultRadix - 1 : 0);
    // The position in kProcessorNames is the stored processor type, so reordering the names
    // changes the meaning of saved settings.
    for (const char *name : Settings::kProcessorNames)
        processor_->addItem(QString::fromLatin1(name));
    processor_->setCurrentIndex(ValidProcessorType(settings.processorType));
    listFile_->setChecked(settings.generateListFile);
    symbolFile_->setChecked(settings.generateSymFile);
    hexFile_->setChecked(settings.generateHexFile);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Font size:"), fontSize_);
    form->addRow(QStringLiteral("Tab size:"), tabSize_);
    form->addRow(QStringLiteral("Default radix:"), radix_);
    form->addRow(QStringLiteral("Processor type:"), processor_);
    radix_->setMinimumContentsLength(12);
    fontSize_->setMinimumContentsLength(12);
    processor_->setMinimumContentsLength(12);
    // Read after the minimum contents length is set, so the spin box lines up with the widened
    // combo boxes.
    tabSize_->setMinimumWidth(radix_->sizeHint().width());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addWidget(listFile_);
    layout->addWidget(symbolFile_);
    layout->addWidget(hexFile_);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Overwrites the six fields shown here in a copy of base, so settings without a control pass
// through unchanged. The radix is returned separately by DefaultRadix.
Settings DefaultSettingsDialog::Values(Settings base) const
{
    base.fontSize = fontSize_->currentIndex() + Settings::kMinFontSize;
    base.tabWidth = tabSize_->value();
    base.processorType = processor_->currentIndex();
    base.generateListFile = listFile_->isChecked();
    base.generateSymFile = symbolFile_->isChecked();
    base.generateHexFile = hexFile_->isChecked();
    return base;
}

std::uint8_t DefaultSettingsDialog::DefaultRadix() const
{
    return static_cast<std::uint8_t>(radix_->currentIndex() + 1);
}

}  // namespace petrel
