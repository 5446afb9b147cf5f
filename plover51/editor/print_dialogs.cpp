/*
 * Reads and writes the print options in the profile and builds the two dialogs that edit them.
 * ZPrintDialog works on its own copy, read at construction with the margins forced into range, and
 * the margins dialog it opens changes that copy in place on OK. Accepting the print dialog writes
 * the copy to the profile; cancelling it leaves the profile as it was, even if margins were
 * confirmed in the inner dialog.
 */
#include "plover51/editor/print_dialogs.h"

#include "plover51/shell/profile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace plover51 {

namespace {

const QString Section = QStringLiteral("Printer Settings");
constexpr std::array<const char *, 4> MarginNames = {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"};

// The order has to match MarginNames, the dialog's labels and combos_, which are paired with it by
// index. The pointers reach into m, so m must outlive them.
std::array<int *, 4> sides(PrintMargins &m) { return {&m.left, &m.right, &m.top, &m.bottom}; }

}  // namespace

PrintOptions ReadPrintOptions()
{
    PrintOptions options;
    options.colour = GetProfileInt(Section, QStringLiteral("ColorSyntaxPrint"), 1) != 0;
    const std::array<int *, 4> margins = sides(options.margins);
    for (std::size_t i = 0; i < margins.size(); ++i)
        *margins[i] = GetProfileInt(Section, QString::fromLatin1(MarginNames[i]), 5);
    return options;
}

PrintOptions ReadPrintDialogOptions()
{
    PrintOptions options = ReadPrintOptions();
    for (int *margin : sides(options.margins))
        *margin = DialogMargin(*margin);
    return options;
}

void WritePrintOptions(const PrintOptions &options)
{
    WriteProfileInt(Section, QStringLiteral("ColorSyntaxPrint"), options.colour ? 1 : 0);
    // sides() needs margins it may hand out for writing, so the const argument is copied first.
    PrintMargins margins = options.margins;
    const std::array<int *, 4> values = sides(margins);
    for (std::size_t i = 0; i < values.size(); ++i)
        WriteProfileInt(Section, QString::fromLatin1(MarginNames[i]), DialogMargin(*values[i]));
}

// Keeps a reference to the caller's options, which must outlive the dialog; they are not changed
// before accept().
ZPrinterMarginsDlg::ZPrinterMarginsDlg(PrintOptions &options, QWidget *parent) : QDialog(parent), options_(options)
{
    setObjectName(QStringLiteral("131"));
    setWindowTitle(QStringLiteral("Printer Margins (inches)"));
    auto *form = new QFormLayout;
    const std::array<const char *, 4> labels = {"Left", "Right", "Top", "Bottom"};
    const std::array<int *, 4> margins = sides(options_.margins);
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        auto *combo = new ZReadOnlyComboBox(this);
        combo->setObjectName(QString::number(1110 + static_cast<int>(i)));
        // Entry n is n tenths of an inch.
        for (int tenths = 0; tenths < 10; ++tenths)
            combo->addItem(tenths == 0 ? QStringLiteral("0") : QStringLiteral("0.%1").arg(tenths));
        combo->addItem(QStringLiteral("1"));
        // The index equals the margin in tenths, so 7 selects "0.7"; a value such as 12 has no
        // entry and selects "0".
        combo->setCurrentIndex(DialogMargin(*margins[i]));
        combos_[i] = combo;
        form->addRow(QString::fromLatin1(labels[i]), combo);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ZPrinterMarginsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZPrinterMarginsDlg::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ZPrinterMarginsDlg::accept()
{
    const std::array<int *, 4> margins = sides(options_.margins);
    // currentIndex() is -1 for a combo with nothing selected, which is stored as 0.
    for (std::size_t i = 0; i < combos_.size(); ++i)
        *margins[i] = std::max(0, combos_[i]->currentIndex());
    QDialog::accept();
}

ZPrintDialog::ZPrintDialog(QPrinter &printer, bool hasSelection, QWidget *parent)
    : QPrintDialog(&printer, parent), options_(ReadPrintDialogOptions())
{
    setObjectName(QStringLiteral("1538"));
    setWindowTitle(QStringLiteral("Print"));
    setOption(QAbstractPrintDialog::PrintPageRange, false);
    setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    setPrintRange(hasSelection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);

    auto *page = new QWidget;
    page->setWindowTitle(QStringLiteral("Source"));
    colour_ = new QCheckBox(QStringLiteral("&Color Syntax Print"), page);
    colour_->setObjectName(QStringLiteral("1042"));
    colour_->setChecked(options_.colour);
    auto *margins = new QPushButton(QStringLiteral("&Margins..."), page);
    margins->setObjectName(QStringLiteral("1025"));
    // exec() returns only when the margins dialog has closed, so the temporary lives as long as it
    // is shown.
    connect(margins, &QPushButton::clicked, this, [this] { ZPrinterMarginsDlg(options_, this).exec(); });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(colour_);
    layout->addWidget(margins, 0, Qt::AlignLeft);
    layout->addStretch(1);
    setOptionTabs({page});
}

void ZPrintDialog::takeOptions()
{
    // The margins dialog has already put its values into options_; the check box is read only
    // here.
    options_.colour = colour_->isChecked();
    WritePrintOptions(options_);
}

void ZPrintDialog::done(int result)
{
    // Written before the base class emits its finished and accepted signals, so their handlers
    // find the new options in the profile.
    if (result == QDialog::Accepted)
        takeOptions();
    QPrintDialog::done(result);
}

}  // namespace plover51
