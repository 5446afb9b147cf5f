#pragma once
// The print options of the editor: syntax colours on paper or not, and the
// four page margins in tenths of an inch, kept in the profile section
// "Printer Settings"; the print dialog that adds them to the system's
// dialog, and the margins dialog it opens.

#include "plover51/editor/page_layout.h"

#include <QComboBox>
#include <QDialog>
#include <QPrintDialog>

#include <array>

class QCheckBox;

namespace plover51 {

struct PrintOptions {
    bool colour = true;
    PrintMargins margins;
};

// As printing takes them: the stored values as they stand.
PrintOptions ReadPrintOptions();
// As the print dialog shows them: a margin outside 0 to 10 counts as 0.
PrintOptions ReadPrintDialogOptions();
// Writes all five; a margin outside 0 to 10 is written as 0.
void WritePrintOptions(const PrintOptions &options);
inline int DialogMargin(int tenths) { return tenths >= 0 && tenths <= 10 ? tenths : 0; }

// A drop-down list whose text the user cannot type over.
class ZReadOnlyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZReadOnlyComboBox(QWidget *parent = nullptr) : QComboBox(parent) { setEditable(false); }
};

// "Printer Margins (inches)": the four margins of the options it edits,
// taken on OK.
class ZPrinterMarginsDlg : public QDialog {
    Q_OBJECT
public:
    ZPrinterMarginsDlg(PrintOptions &options, QWidget *parent = nullptr);
    ZReadOnlyComboBox *combo(int side) const { return combos_.at(static_cast<std::size_t>(side)); }
    void accept() override;

private:
    PrintOptions &options_;
    std::array<ZReadOnlyComboBox *, 4> combos_{};  // left, right, top, bottom
};

// The system's print dialog with a tab of ours: "Color Syntax Print" and
// "Margins...". With a selection in the view, "Selection" is offered and
// chosen. OK writes the options.
class ZPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    ZPrintDialog(QPrinter &printer, bool hasSelection, QWidget *parent = nullptr);

    PrintOptions &options() { return options_; }
    QCheckBox *colourSwitch() const { return colour_; }
    // The options written, as the dialog's OK does.
    void takeOptions();
    void done(int result) override;

private:
    PrintOptions options_;
    QCheckBox *colour_ = nullptr;
};

}  // namespace plover51
