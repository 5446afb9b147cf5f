// The Add Watch dialog (also Modify Watch): the watched expression, its
// resource type, format, bit index, byte order, string options and radix.
// Its controls are named by their ids, so tests find them.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace petrel {

class CPetrelApp;

struct WatchDialogValues {
    int resourceType = -1;
    QString address;
    int bitIndex = -1;
    int format = 0;
    QString byteOrder;
    bool nullTerminated = false;
    int stringLength = 0;
    int radix = 0;
};

class CAddWatchDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kId = 147;
    // Control ids.
    static constexpr int kAddress = 1016, kFormat = 1021, kBit = 1022, kByteOrder = 1023, kRadix = 1031,
                         kNullTerminated = 1024, kStringLength = 1025, kRegister = 1017, kIndirect = 1018,
                         kDirect = 1019, kExternal = 1020, kResult = 1030;

    CAddWatchDlg(CPetrelApp &app, const QString &caption, const WatchDialogValues &values, QWidget *parent = nullptr);

    // What the dialog closed with (on OK).
    WatchDialogValues Values() const;
    void accept() override;

private:
    int ResourceType() const;
    void UpdateEnabling();
    void FillAddressList();
    void OnResourceTypeChanged();
    void OnFormatChanged();
    void OnAddressChosen(int index);
    // A bit's name or address in the list: its bit index selected.
    void ClassifyBit(const QString &text);

    CPetrelApp &app_;
    QComboBox *address_;
    QComboBox *format_;
    QComboBox *bit_;
    QLineEdit *byteOrder_;
    QComboBox *radix_;
    QCheckBox *nullTerminated_;
    QLineEdit *stringLength_;
    QButtonGroup *types_;
    QLabel *bitLabel_;
    QLabel *byteOrderLabel_;
    QLabel *stringLengthLabel_;
    QLabel *formatLabel_;
    QLabel *radixLabel_;
};

}  // namespace petrel
