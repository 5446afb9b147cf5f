/*
 * Builds the assembler's option sheet, whose two pages edit one AsmOptions owned by the sheet. The
 * linker page runs from a table: the same loops create, fill, check and store its address fields.
 * Leaving that page moves its controls into the options and compares them with the sheet's text to
 * set the modified flag; applying then writes the options back to the text. The options have to be
 * read before the pages are made, since the pages refer to them.
 */
#include "asm_sheet.h"

#include "default_texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace optbox51 {

namespace {

// One row for each address field of the linker page; adding a row also means enlarging edits_ in
// the class.
struct HexField {
    const char *id;
    const char *label;
    const char *key;
    // Used when the page is first filled: 0x100 shows as "0100" under %04X, 0 as "00" under %02X.
    const char *format;
    // The largest value accepted, itself included; the smallest is 0 for each row.
    int high;
    const char *invalidText;
    const char *outOfRangeText;
    // A pointer to member, so that one loop can reach a different AsmOptions field for each row.
    int AsmOptions::*value;
    int defaultValue;
};

// In the order they are checked; the entry address last.
constexpr std::array<HexField, 6> Fields{{
    {"2000", "CODE :", "Code", "%04X", 0xFFFF, "Invalid CODE Base Address", "CODE Base Address is out of range",
     &AsmOptions::code, DefaultMemoryMap[0]},
    {"2001", "XDATA :", "Xdata", "%04X", 0xFFFF, "Invalid XDATA Base Address", "XDATA Base Address is out of range",
     &AsmOptions::xdata, DefaultMemoryMap[1]},
    {"2004", "DATA :", "Data", "%02X", 0xFF, "Invalid DATA Base Address", "DATA Base Address is out of range",
     &AsmOptions::data, DefaultMemoryMap[2]},
    {"2005", "IDATA :", "Idata", "%02X", 0xFF, "Invalid IDATA Base Address", "IDATA Base Address is out of range",
     &AsmOptions::idata, DefaultMemoryMap[3]},
    {"2006", "BIT :", "Bit", "%02X", 0x7F, "Invalid BIT Base Address", "BIT Base Address is out of range",
     &AsmOptions::bit, DefaultMemoryMap[4]},
    {"2003", "Entry Point (Address) :", "Entry", "%04X", 0xFFFF, "Invalid Entry Point Address",
     "Entry Point Address is out of range", &AsmOptions::entry, 0},
}};
// The rows before this index fill the memory map box, and this one goes in the debug box, so the
// entry address has to stay last in Fields.
constexpr std::size_t EntryField = 5;

}  // namespace

// The base class receives pointers into sheet.options, so that object must stay in place for as
// long as the page uses them.
Tovan51v1Pp::Tovan51v1Pp(Tovan51v1PSheet &sheet)
    : ToolPage(
          {"Assembly Options",
           nullptr,
           &sheet.options.processor,
           {{"1023", "Generate List (LST) file", "GenerateListFile", &sheet.options.listFile},
            {"1024", "Generate Symbol List (append to list file)", "GenerateSymbolList", &sheet.options.symbolList}},
           "ASM include directory",
           "1018",
           "1017",
           "Select Asm Include Directory",
           "Invalid Asm Include Directory",
           "AsmIncludeDirectory",
           &sheet.options.includeFolder},
          sheet)
{
    setObjectName(QStringLiteral("Tovan51v1Pp"));
}

Melk51v1Pp::Melk51v1Pp(Tovan51v1PSheet &sheet)
    : platform::PropertyPage(QStringLiteral("Linker Options")),
      sheet_(sheet),
      debugInfo_(new QCheckBox(QStringLiteral("Generate debug information")))
{
    setObjectName(QStringLiteral("Melk51v1Pp"));
    // The widgets are created without a parent. Adding them to a layout installed on a box or on
    // the page gives them one, and Qt then deletes them with it.
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        edits_[i] = new QLineEdit;
        edits_[i]->setObjectName(Fields[i].id);
    }
    auto *map = new QGroupBox(QStringLiteral("Memory Map (HEX)"));
    auto *mapGrid = new QGridLayout(map);
    for (std::size_t i = 0; i < EntryField; ++i) {
        mapGrid->addWidget(new QLabel(Fields[i].label), static_cast<int>(i), 0);
        mapGrid->addWidget(edits_[i], static_cast<int>(i), 1);
    }
    auto *defaults = new QPushButton(QStringLiteral("Defaults"));
    defaults->setObjectName(QStringLiteral("2002"));
    mapGrid->addWidget(defaults, 0, 2);

    auto *debug = new QGroupBox(QStringLiteral("Debug"));
    auto *debugGrid = new QGridLayout(debug);
    debugInfo_->setObjectName(QStringLiteral("2007"));
    debugGrid->addWidget(debugInfo_, 0, 0, 1, 2);
    debugGrid->addWidget(new QLabel(Fields[EntryField].label), 1, 0);
    debugGrid->addWidget(edits_[EntryField], 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(map);
    layout->addWidget(debug);
    layout->addStretch();

    connect(defaults, &QPushButton::clicked, this, [this] { setDefaults(); });
    // clicked is sent for the user's clicks and not for setChecked(), which is why onInitDialog()
    // sets the enabled state itself.
    connect(debugInfo_, &QCheckBox::clicked, this, [this](bool on) { edits_[EntryField]->setEnabled(on); });
}

void Melk51v1Pp::onInitDialog()
{
    for (std::size_t i = 0; i < Fields.size(); ++i)
        edits_[i]->setText(QString::asprintf(Fields[i].format, static_cast<unsigned>(sheet_.options.*Fields[i].value)));
    debugInfo_->setChecked(sheet_.options.debugInfo != 0);
    edits_[EntryField]->setEnabled(sheet_.options.debugInfo != 0);
}

// Resets the six addresses, entry included, in both the options and the edits, and leaves the
// debug switch alone. The modified flag follows later, in onKillActive().
void Melk51v1Pp::setDefaults()
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        sheet_.options.*Fields[i].value = Fields[i].defaultValue;
        // No padding here: the CODE default shows as "100", where onInitDialog() would show
        // "0100".
        edits_[i]->setText(QString::asprintf("%X", static_cast<unsigned>(Fields[i].defaultValue)));
    }
}

bool Melk51v1Pp::onKillActive()
{
    // Values are gathered here first, so an invalid field stops the page with sheet_.options
    // unchanged, even if the fields before it were valid.
    std::array<int, Fields.size()> values{};
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        switch (checkHexField(edits_[i]->text().toStdString(), 0, Fields[i].high, &values[i])) {
        // Continues the for loop with the next field. The entry address is checked too, even while
        // its edit is disabled.
        case FieldCheck::Valid: continue;
        case FieldCheck::NotANumber: showFieldError(edits_[i], Fields[i].invalidText); return false;
        case FieldCheck::OutOfRange: showFieldError(edits_[i], Fields[i].outOfRangeText); return false;
        }
    }
    bool modified = false;
    const std::string &text = sheet_.text();
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        sheet_.options.*Fields[i].value = values[i];
        // Compared with the sheet's text and not with the last values, so typing 200 over a CODE
        // address of 100 and later restoring 100 ends as unmodified.
        modified = hexDiffers(text, Fields[i].key, values[i]) || modified;
    }
    sheet_.options.debugInfo = debugInfo_->isChecked() ? 1 : 0;
    setModified(intDiffers(text, "GenerateDebugInfo", sheet_.options.debugInfo) || modified);
    return true;
}

bool Melk51v1Pp::onApply()
{
    // Reads no controls: it writes sheet_.options as onKillActive() last stored them.
    sheet_.writeBack();
    return true;
}

// The base class is initialized first and takes over text by move, so options must be read from
// this->text() and not from the parameter.
Tovan51v1PSheet::Tovan51v1PSheet(const QString &caption, QWidget *parent, std::string text)
    : OptionSheet(caption, parent, text.empty() ? defaultAsmText(defaultIncludeFolder()) : std::move(text)),
      options(readAsmOptions(this->text(), defaultIncludeFolder()))
{
    setObjectName(QStringLiteral("Tovan51v1PSheet"));
    // The pages come last because they keep references and pointers into options, which is filled
    // by now.
    addPage(new Tovan51v1Pp(*this));
    addPage(new Melk51v1Pp(*this));
}

}  // namespace optbox51
