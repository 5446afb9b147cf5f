/*
 * Builds an editable combo box from the serial devices present at that moment, without refreshing
 * it later, and shows a given path in it.
 */
#include "platform/qt/serial_device_box.h"

#include "platform/serial_devices.h"

#include <QComboBox>
#include <QAbstractItemView>

namespace platform {

QComboBox *makeSerialDeviceBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // Otherwise Enter would add a typed path to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const SerialDeviceEntry &device : listSerialDevices()) {
        box->addItem(QString::fromStdString(device.path));
        box->setItemData(box->count() - 1, QString::fromStdString(device.description), Qt::ToolTipRole);
    }
    // Room for a ttyUSB path and more; the list opens wide enough for the
    // long by-id names.
    box->setMinimumContentsLength(22);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    return box;
}

void showSerialDevice(QComboBox &box, const QString &path)
{
    // Matches the whole text, including case: "/dev/ttyUSB1" does not select "/dev/ttyUSB10".
    const int index = box.findText(path);
    if (index >= 0)
        box.setCurrentIndex(index);
    else
        box.setEditText(path);
}

}  // namespace platform
