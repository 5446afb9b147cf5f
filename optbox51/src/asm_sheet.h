#pragma once
// The option sheet of the assembler with its link step.

#include "optbox51/options/options.h"
#include "option_sheet.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace optbox51 {

class Tovan51v1PSheet;

// "Assembly Options": processor, list switches, include folder.
class Tovan51v1Pp : public ToolPage {
public:
    explicit Tovan51v1Pp(Tovan51v1PSheet &sheet);
};

// "Linker Options": segment start addresses, debug information, entry.
class Melk51v1Pp : public platform::PropertyPage {
public:
    explicit Melk51v1Pp(Tovan51v1PSheet &sheet);

protected:
    void onInitDialog() override;
    bool onKillActive() override;
    bool onApply() override;

private:
    void setDefaults();

    Tovan51v1PSheet &sheet_;
    std::array<QLineEdit *, 6> edits_{};
    QCheckBox *debugInfo_;
};

class Tovan51v1PSheet : public OptionSheet {
public:
    // An empty text is replaced by the default text.
    Tovan51v1PSheet(const QString &caption, QWidget *parent, std::string text);

    AsmOptions options;

protected:
    bool writeValues(std::string &text) override { return writeAsmOptions(options, text); }
};

}  // namespace optbox51
