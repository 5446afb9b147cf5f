/*
 * Builds a scratch folder with its own dev and sys trees and checks the list of serial devices
 * made from it. The root is passed in as an argument, so the result does not depend on the
 * machine's real devices.
 */
#include "platform/serial_devices.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::SerialDeviceEntry;

TEST(SerialDevices, ListsEachKindInNumberOrderThenTheStableNames)
{
    suite_test::ScratchDir root;
    // Regular files stand in for the device nodes.
    for (const char *name : {"ttyS10", "ttyS2", "ttyS0", "ttyS1", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty0", "tty",
                             "ttyS", "ttySX", "ttyprintk", "console", "null"})
        root.write(std::string("dev/") + name, "");
    // sysfs: ttyS1 has no UART behind it, ttyS2 has one, ttyS0 and ttyS10
    // say nothing.
    root.write("sys/class/tty/ttyS1/type", "0\n");
    // Only a type of 0 removes a port: ttyS1 is left out below, while ttyS0 and ttyS10, which have
    // no type file, stay in.
    root.write("sys/class/tty/ttyS2/type", "4\n");
    std::filesystem::create_directories(root.path() / "dev/serial/by-id");
    // The links are relative, so from dev/serial/by-id they lead back to dev. The last part of the
    // target becomes the entry's description.
    std::filesystem::create_symlink("../../ttyUSB1", root.path() / "dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");
    std::filesystem::create_symlink("../../ttyACM0", root.path() / "dev/serial/by-id/usb-Board_8051_0001-if00");

    const std::string dev = root.file("dev/");
    const std::vector<SerialDeviceEntry> expected = {
        {dev + "ttyS0", "serial port"},
        {dev + "ttyS2", "serial port"},
        {dev + "ttyS10", "serial port"},
        {dev + "ttyUSB0", "USB serial adapter"},
        {dev + "ttyUSB1", "USB serial adapter"},
        {dev + "ttyACM0", "USB serial device"},
        {dev + "serial/by-id/usb-Board_8051_0001-if00", "ttyACM0"},
        {dev + "serial/by-id/usb-FTDI_FT232R_A1-if00-port0", "ttyUSB1"},
    };
    EXPECT_EQ(platform::listSerialDevices(root.path().string()), expected);
}

TEST(SerialDevices, ARootWithoutDevicesListsNone)
{
    suite_test::ScratchDir root;
    EXPECT_TRUE(platform::listSerialDevices(root.path().string()).empty());
    // Here the root folder itself does not exist, which must give an empty list too.
    EXPECT_TRUE(platform::listSerialDevices(root.file("missing")).empty());
}

}  // namespace
