// The Default Settings dialog: font size, tab size, default radix,
// processor type and the three output files. Every control's object name
// is its id.
#pragma once

#include "petrel/shell/settings.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace petrel {

class DefaultSettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Opens with the values in use; a default radix of 0 shows as Decimal.
    DefaultSettingsDialog(const Settings &settings, std::uint8_t defaultRadix, QWidget *parent = nullptr);

    // What OK leaves: the settings with the dialog's values, and the
    // default radix (1 to 4).
    Settings Values(Settings base) const;
    std::uint8_t DefaultRadix() const;

private:
    QComboBox *fontSize_;
    QSpinBox *tabSize_;
    QComboBox *radix_;
    QComboBox *processor_;
    QCheckBox *listFile_;
    QCheckBox *symbolFile_;
    QCheckBox *hexFile_;
};

}  // namespace petrel
