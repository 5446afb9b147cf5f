#pragma once
// The device field of the port dialogs: an editable list of the serial
// devices present (platform::listSerialDevices), each item its path with its
// kind as the tool tip; any other path (a pseudo-terminal) may be typed.
// The box's current text is the device.

#include "platform/qt/export.h"

#include <QString>

class QComboBox;
class QWidget;

namespace platform {

PLATFORM_QT_API QComboBox *makeSerialDeviceBox(QWidget *parent = nullptr);
// Shows the path: its item when the list holds it, else typed.
PLATFORM_QT_API void showSerialDevice(QComboBox &box, const QString &path);

}  // namespace platform
