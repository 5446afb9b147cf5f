/*
 * Builds the watch dialog in the constructor, fills its controls from the caller's values and only
 * then connects the signals that react to the user. The chosen resource type and format steer the
 * rest: they decide which controls are enabled and which names the address list offers. No second
 * copy of the values is kept; Values() reads them back from the controls. OK also remembers the
 * byte order of a Word or Double Word watch in the settings, where the next change of format picks
 * it up.
 */
#include "petrel/views/qt/add_watch_dlg.h"

#include "petrel/shell/qt/petrel_app.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace petrel {

namespace {

// Returns the widget it was given, so a control can be created and named inside the member
// initializer list. Id 1016 becomes the object name "1016".
template <typename W> W *named(W *widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QLabel *label(const char *text, int id) { return named(new QLabel(QString::fromLatin1(text)), id); }

}  // namespace

// The controls start without a parent; the layouts installed below hand them to the dialog, which
// then deletes them. The button group is in no layout, so it gets the dialog as its parent
// directly.
CAddWatchDlg::CAddWatchDlg(CPetrelApp &app, const QString &caption, const WatchDialogValues &values, QWidget *parent)
    : QDialog(parent),
      app_(app),
      address_(named(new QComboBox, kAddress)),
      format_(named(new QComboBox, kFormat)),
      bit_(named(new QComboBox, kBit)),
      byteOrder_(named(new QLineEdit, kByteOrder)),
      radix_(named(new QComboBox, kRadix)),
      nullTerminated_(named(new QCheckBox(QStringLiteral("Null terminated string")), kNullTerminated)),
      stringLength_(named(new QLineEdit, kStringLength)),
      types_(new QButtonGroup(this)),
      bitLabel_(label("Bit Index:", 1026)),
      byteOrderLabel_(label("Byte Order:", 1027)),
      stringLengthLabel_(label("String length:", 1028)),
      formatLabel_(label("Format:", 1029)),
      radixLabel_(label("Display radix:", 1033))
{
    setObjectName(QString::number(kId));
    setWindowTitle(caption);

    address_->setEditable(true);
    // Enter in the edit line must not add the typed text to the list, which holds predefined names
    // only.
    address_->setInsertPolicy(QComboBox::NoInsert);
    address_->lineEdit()->setMaxLength(32);
    address_->setMinimumContentsLength(20);
    // An item's index is used as the format code and compared with WatchWord, WatchBit and the
    // rest, so the order here must follow those constants. The radix list below likewise has radix
    // codes 0 to 4 as its indexes.
    format_->addItems({"Byte", "Word", "Double Word", "String", "Bit"});
    for (int n = 0; n < 8; ++n)
        bit_->addItem(QString::number(n));
    radix_->addItems({"Default", "Decimal", "Hexadecimal", "ASCII", "Binary"});
    // An emptied field does not stop OK; Values() then reads it as 0.
    stringLength_->setValidator(new QIntValidator(0, 0xFFFF, stringLength_));

    auto *typeBox = new QGroupBox(QStringLiteral("Resource"));
    auto *typeLayout = new QVBoxLayout(typeBox);
    const std::pair<int, const char *> types[] = {{kRegister, "Register"},
                                                  {kIndirect, "Indirect Memory"},
                                                  {kDirect, "Direct Memory"},
                                                  {kExternal, "Extenal Memory"},
                                                  {kResult, "Simulation Result"}};
    // The button's id in the group is the resource type itself, 0 to 4, which is what checkedId()
    // gives back. The control id serves only as the object name.
    for (int type = 0; type < 5; ++type) {
        auto *button = named(new QRadioButton(QString::fromLatin1(types[type].second)), types[type].first);
        types_->addButton(button, type);
        typeLayout->addWidget(button);
    }

    auto *fields = new QFormLayout;
    fields->addRow(formatLabel_, format_);
    fields->addRow(bitLabel_, bit_);
    fields->addRow(byteOrderLabel_, byteOrder_);
    fields->addRow(QString(), nullTerminated_);
    fields->addRow(stringLengthLabel_, stringLength_);
    fields->addRow(radixLabel_, radix_);
    auto *middle = new QHBoxLayout;
    middle->addWidget(typeBox);
    middle->addLayout(fields);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(address_);
    layout->addLayout(middle);
    layout->addWidget(buttons);

    // The values of the caller; an unset type comes from the address text.
    int type = values.resourceType;
    int format = std::max(0, values.format);
    int bit = std::max(0, values.bitIndex);
    // What the address text reveals about format and bit replaces the caller's values; a negative
    // field in the result leaves them as they are.
    if (type < 0) {
        const WatchAddressKind kind = app_.Simulator().ParseWatchAddress(values.address.toStdString());
        type = kind.resourceType;
        if (kind.format >= 0)
            format = kind.format;
        if (kind.bitIndex >= 0)
            bit = kind.bitIndex;
    }
    // With a type still unknown no button is checked, and ResourceType() stays -1 until the user
    // picks one.
    if (type >= 0 && type < 5)
        types_->button(type)->setChecked(true);
    format_->setCurrentIndex(std::clamp(format, 0, 4));
    bit_->setCurrentIndex(std::clamp(bit, 0, 7));
    radix_->setCurrentIndex(std::clamp(values.radix, 0, 4));
    byteOrder_->setText(values.byteOrder);
    nullTerminated_->setChecked(values.nullTerminated);
    stringLength_->setText(QString::number(values.stringLength));
    // Comes after the type and format are set, because the list depends on both.
    FillAddressList();
    address_->setEditText(values.address);
    UpdateEnabling();

    // idClicked and activated report user actions only. A Word watch opened for modifying thus
    // keeps its own byte order instead of getting the one from the settings.
    connect(types_, &QButtonGroup::idClicked, this, [this] { OnResourceTypeChanged(); });
    connect(format_, &QComboBox::activated, this, [this] { OnFormatChanged(); });
    connect(address_, &QComboBox::activated, this, &CAddWatchDlg::OnAddressChosen);
    connect(nullTerminated_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    address_->setFocus();
}

int CAddWatchDlg::ResourceType() const { return types_->checkedId(); }

// A simulation result leaves only the radix enabled of the fields beside the types. A String with
// the null-terminated box checked leaves just the format and that box; unchecking it enables the
// length too. Disabled controls keep their contents.
void CAddWatchDlg::UpdateEnabling()
{
    const int format = format_->currentIndex();
    const bool result = ResourceType() == WatchSimulationResult;
    const bool bit = !result && format == WatchBit;
    const bool string = !result && format == WatchString;
    const bool length = string && !nullTerminated_->isChecked();
    const bool radix = result || (format != WatchBit && format != WatchString);
    const bool order = !result && (format == WatchWord || format == WatchDoubleWord);
    formatLabel_->setEnabled(!result);
    format_->setEnabled(!result);
    bitLabel_->setEnabled(bit);
    bit_->setEnabled(bit);
    nullTerminated_->setEnabled(string);
    stringLengthLabel_->setEnabled(length);
    stringLength_->setEnabled(length);
    radixLabel_->setEnabled(radix);
    radix_->setEnabled(radix);
    byteOrderLabel_->setEnabled(order);
    byteOrder_->setEnabled(order);
}

void CAddWatchDlg::FillAddressList()
{
    // clear() empties the edit line, and adding items to an empty list puts the first one there,
    // so the user's text is saved here and restored at the end.
    const QString text = address_->currentText();
    address_->clear();
    QStringList names;
    const auto add = [&names](const std::vector<std::string> &list) {
        for (const std::string &name : list)
            names.append(QString::fromStdString(name));
    };
    OperandEvaluator *operands = app_.Simulator().GetOperandEvaluator();
    switch (ResourceType()) {
    case WatchRegister:
        for (const char *name : RegisterNameTable)
            names.append(QString::fromLatin1(name));
        break;
    case WatchDirectMemory:
        // Without an evaluator the list stays empty, and an address can still be typed.
        if (operands != nullptr)
            add(format_->currentIndex() == WatchBit ? operands->PredefinedBitNames() : operands->PredefinedSfrNames());
        break;
    case WatchSimulationResult:
        for (const char *name : ResultNameTable)
            names.append(QString::fromLatin1(name));
        break;
    // Indirect and external memory, or no type at all, offer no names.
    default: break;
    }
    names.sort(Qt::CaseInsensitive);
    address_->addItems(names);
    address_->setEditText(text);
}

void CAddWatchDlg::OnResourceTypeChanged()
{
    FillAddressList();
    UpdateEnabling();
}

void CAddWatchDlg::OnFormatChanged()
{
    const Settings &settings = app_.GetSettings();
    // Switching to Word or Double Word replaces the byte order text with the remembered one; other
    // formats leave it alone. The list is refilled because direct memory offers bit names for Bit
    // and register names otherwise.
    if (format_->currentIndex() == WatchWord)
        byteOrder_->setText(QString::fromStdString(settings.wordByteOrder));
    else if (format_->currentIndex() == WatchDoubleWord)
        byteOrder_->setText(QString::fromStdString(settings.dwordByteOrder));
    FillAddressList();
    UpdateEnabling();
}

void CAddWatchDlg::OnAddressChosen(int index)
{
    if (ResourceType() == WatchDirectMemory && format_->currentIndex() == WatchBit)
        ClassifyBit(address_->itemText(index));
}

void CAddWatchDlg::ClassifyBit(const QString &text)
{
    const WatchAddressKind kind = app_.Simulator().ParseWatchAddress(text.toStdString());
    // Text that does not parse as a bit leaves the selected index unchanged.
    if (kind.format == WatchBit && kind.bitIndex >= 0)
        bit_->setCurrentIndex(kind.bitIndex);
}

// Disabled fields are read as well: a Byte watch still reports a bit index of 0 or more, so the
// format decides which fields count.
WatchDialogValues CAddWatchDlg::Values() const
{
    WatchDialogValues v;
    v.resourceType = ResourceType();
    v.address = address_->currentText();
    v.bitIndex = bit_->currentIndex();
    v.format = format_->currentIndex();
    v.byteOrder = byteOrder_->text();
    v.nullTerminated = nullTerminated_->isChecked();
    v.stringLength = stringLength_->text().toInt();
    v.radix = radix_->currentIndex();
    return v;
}

// The byte order typed last is the next watch's of its format.
void CAddWatchDlg::accept()
{
    // Both the settings in memory and the profile are written: OnFormatChanged reads the former.
    // Cancel goes through reject() and changes neither.
    Settings &settings = app_.GetSettings();
    const QString order = byteOrder_->text();
    if (format_->currentIndex() == WatchWord) {
        settings.wordByteOrder = order.toStdString();
        app_.GetProfile().WriteString("Settings", "WordByteOrder", order);
    } else if (format_->currentIndex() == WatchDoubleWord) {
        settings.dwordByteOrder = order.toStdString();
        app_.GetProfile().WriteString("Settings", "DWordByteOrder", order);
    }
    QDialog::accept();
}

}  // namespace petrel
