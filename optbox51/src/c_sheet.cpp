/*
 * Builds the C compiler's option sheet, two pages over one COptions owned by the sheet. The memory
 * page stores a radio choice at once and the stack base when the focus leaves its edit, and judges
 * changes against start values noted when it was filled. On write-back the sheet collects that
 * page's controls once more, writes the keys and makes the written values the new start values.
 */
#include "c_sheet.h"

#include "default_texts.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace optbox51 {

namespace {

// Four digits at least, so the single-chip default 0x40 shows as "0x0040".
QString stackBaseText(int value) { return QString::asprintf("0x%04X", static_cast<unsigned>(value)); }

}  // namespace

Fenn51v1Pp::Fenn51v1Pp(Fenn51v1PSheet &sheet)
    : ToolPage({"Fenn51",
                "Processor",
                &sheet.options.processor,
                {{"2005", "Generate assembly source (*.SRC) file", "GenerateSrcFile", &sheet.options.srcFile}},
                "C include directory",
                "2004",
                "2003",
                "Select C Include Directory",
                "Invalid C Include Directory",
                "CIncludeDirectory",
                &sheet.options.includeFolder},
               sheet)
{
    setObjectName(QStringLiteral("Fenn51v1Pp"));
}

Fenn51v1XDataPp::Fenn51v1XDataPp(Fenn51v1PSheet &sheet)
    : platform::PropertyPage(QStringLiteral("Memory")),
      sheet_(sheet),
      external_(new QRadioButton(QStringLiteral("use external data memory (XDATA)"))),
      internal_(new QRadioButton(QStringLiteral("use internal data memory (single-chip mode)"))),
      stackBase_(new QLineEdit)
{
    setObjectName(QStringLiteral("Fenn51v1XDataPp"));
    external_->setObjectName(QStringLiteral("2010"));
    internal_->setObjectName(QStringLiteral("2011"));
    stackBase_->setObjectName(QStringLiteral("2009"));

    auto *memory = new QGroupBox(QStringLiteral("Data memory"));
    auto *memoryLayout = new QVBoxLayout(memory);
    // Both buttons get the same parent, the group box, and this is what makes Qt treat them as
    // exclusive.
    memoryLayout->addWidget(external_);
    memoryLayout->addWidget(internal_);

    auto *stack = new QGroupBox(QStringLiteral("C stack"));
    auto *stackLayout = new QHBoxLayout(stack);
    auto *defaultButton = new QPushButton(QStringLiteral("Default"));
    defaultButton->setObjectName(QStringLiteral("2002"));
    stackLayout->addWidget(new QLabel(QStringLiteral("Base : ")));
    stackLayout->addWidget(stackBase_);
    stackLayout->addWidget(defaultButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memory);
    layout->addWidget(stack);
    layout->addStretch();

    // Lets the page see the edit's focus events in eventFilter() without a line edit class of its
    // own.
    stackBase_->installEventFilter(this);
    // As clicked is not sent for setChecked(), filling the page in onInitDialog() does not run
    // these handlers.
    connect(external_, &QRadioButton::clicked, this, [this] {
        sheet_.options.useXdata = 1;
        updateModified();
    });
    connect(internal_, &QRadioButton::clicked, this, [this] {
        sheet_.options.useXdata = 0;
        updateModified();
    });
    connect(defaultButton, &QPushButton::clicked, this, [this] { setDefaultStackBase(); });
}

void Fenn51v1XDataPp::onInitDialog()
{
    // Noted before the base is cut to 16 bits, so a stored 0x14000, shown as 0x4000, counts as a
    // change the next time updateModified() runs.
    noteStartValues();
    sheet_.options.stackBase &= 0xFFFF;
    stackBase_->setText(stackBaseText(sheet_.options.stackBase));
    (sheet_.options.useXdata != 0 ? external_ : internal_)->setChecked(true);
}

void Fenn51v1XDataPp::noteStartValues()
{
    startUseXdata_ = sheet_.options.useXdata;
    startStackBase_ = sheet_.options.stackBase;
}

void Fenn51v1XDataPp::updateModified()
{
    setModified(sheet_.options.useXdata != startUseXdata_ || sheet_.options.stackBase != startStackBase_);
}

bool Fenn51v1XDataPp::checkStackBase(int *value)
{
    // The limit follows the radio button: 4000 is valid with external memory and out of range in
    // single-chip mode, where FF is the highest. Switching the memory does not check the base
    // again; that happens when the edit is left or the page applied.
    int high = external_->isChecked() ? 0xFFFF : 0xFF;
    switch (checkHexField(stackBase_->text().toStdString(), 0, high, value)) {
    case FieldCheck::Valid: return true;
    case FieldCheck::NotANumber: showFieldError(stackBase_, "Invalid C Stack Base Address"); return false;
    case FieldCheck::OutOfRange: showFieldError(stackBase_, "C Stack Base Address is out of range"); return false;
    }
    return false;
}

void Fenn51v1XDataPp::stackBaseLeft()
{
    // The error box takes the focus too; one check at a time.
    if (checking_)
        return;
    checking_ = true;
    int value = 0;
    // After an error the options keep the last valid base, while the edit still shows what was
    // typed.
    if (checkStackBase(&value))
        sheet_.options.stackBase = value;
    updateModified();
    checking_ = false;
}

bool Fenn51v1XDataPp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == stackBase_ && event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the sheet leaves the edit; a box
        // or another window taking it does not.
        Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            stackBaseLeft();
    }
    // The event is passed on whether or not it was handled here, because the edit needs its own
    // FocusOut too.
    return platform::PropertyPage::eventFilter(watched, event);
}

void Fenn51v1XDataPp::setDefaultStackBase()
{
    // Each memory choice needs its own default, as 0x4000 would exceed the single-chip limit of
    // 0xFF.
    sheet_.options.stackBase = external_->isChecked() ? DefaultStackBase : 0x40;
    stackBase_->setText(stackBaseText(sheet_.options.stackBase));
    updateModified();
}

bool Fenn51v1XDataPp::onApply()
{
    // Needed for the check alone; the sheet's writeValues() takes the base from the edit again
    // through collect().
    int value = 0;
    if (!checkStackBase(&value))
        return false;
    sheet_.writeBack();
    return true;
}

void Fenn51v1XDataPp::collect(COptions &options) const
{
    // Until the page has been created its controls were not filled from the options, and reading
    // them would replace the values from the text with those of blank controls.
    if (!isCreated())
        return;
    options.useXdata = external_->isChecked() ? 1 : 0;
    int value = 0;
    // Text that is not a number gives DefaultStackBase.
    options.stackBase = readHexField(stackBase_->text().toStdString(), &value) ? value : DefaultStackBase;
}

// The text is moved into the base class first, so options are read through this->text(); the pages
// follow because they refer to options.
Fenn51v1PSheet::Fenn51v1PSheet(const QString &caption, QWidget *parent, std::string text)
    : OptionSheet(caption, parent, text.empty() ? defaultCText(defaultIncludeFolder()) : std::move(text)),
      options(readCOptions(this->text()))
{
    setObjectName(QStringLiteral("Fenn51v1PSheet"));
    addPage(new Fenn51v1Pp(*this));
    memory_ = new Fenn51v1XDataPp(*this);
    addPage(memory_);
}

bool Fenn51v1PSheet::writeValues(std::string &text)
{
    // Has to come before the write, which would otherwise miss what the memory page's controls
    // hold; the start values are noted afterwards, so the values just collected count as
    // unmodified.
    memory_->collect(options);
    bool written = writeCOptions(options, text);
    memory_->noteStartValues();
    return written;
}

}  // namespace optbox51
