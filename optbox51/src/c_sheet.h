#pragma once
// The option sheet of the C compiler.

#include "optbox51/options/options.h"
#include "option_sheet.h"

class QLineEdit;
class QRadioButton;

namespace optbox51 {

class Fenn51v1PSheet;

// "Fenn51": processor, keeping the assembly source, include folder.
class Fenn51v1Pp : public ToolPage {
public:
    explicit Fenn51v1Pp(Fenn51v1PSheet &sheet);
};

// "Memory": where data lives and the C stack base.
class Fenn51v1XDataPp : public platform::PropertyPage {
public:
    explicit Fenn51v1XDataPp(Fenn51v1PSheet &sheet);

    // The write-back's view of the page: once it has been shown, the
    // controls hold the values; the values become the start values.
    void collect(COptions &options) const;
    void noteStartValues();

protected:
    void onInitDialog() override;
    bool onApply() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The stack base in the edit, checked against the data memory chosen.
    bool checkStackBase(int *value);
    void stackBaseLeft();
    void setDefaultStackBase();
    void updateModified();

    Fenn51v1PSheet &sheet_;
    QRadioButton *external_;
    QRadioButton *internal_;
    QLineEdit *stackBase_;
    int startUseXdata_ = 1;
    int startStackBase_ = DefaultStackBase;
    bool checking_ = false;
};

class Fenn51v1PSheet : public OptionSheet {
public:
    // An empty text is replaced by the default text.
    Fenn51v1PSheet(const QString &caption, QWidget *parent, std::string text);

    COptions options;

protected:
    bool writeValues(std::string &text) override;

private:
    Fenn51v1XDataPp *memory_;
};

}  // namespace optbox51
