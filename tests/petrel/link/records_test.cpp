#include "petrel/link/records.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace petrel;

TEST(DataRecord, HundredBytesAreTwoRecordsOfTheSecondAt0040)
{
    std::vector<std::uint8_t> code(100);
    std::iota(code.begin(), code.end(), 0);
    const std::string first = BuildDataRecord(0x0000, std::span(code).first(64));
    const std::string second = BuildDataRecord(0x0040, std::span(code).subspan(64));
    EXPECT_EQ(first.size(), 2u * 64 + 13);
    EXPECT_EQ(first.substr(0, 9), ":40000000");
    EXPECT_EQ(second.size(), 2u * 36 + 13);
    EXPECT_EQ(second.substr(0, 17), ":2400400040414243");
    EXPECT_EQ(second.substr(second.size() - 2), "\r\n");
    // The checksum makes every byte of the record sum to 0.
    unsigned sum = 0;
    for (std::size_t at = 1; at + 2 < second.size(); at += 2)
        sum += static_cast<unsigned>(std::stoi(second.substr(at, 2), nullptr, 16));
    EXPECT_EQ(sum & 0xFF, 0u);
}

TEST(DataRecord, UpperCaseDigitsAndChecksum)
{
    const std::vector<std::uint8_t> bytes = {0xAB, 0xCD};
    EXPECT_EQ(BuildDataRecord(0xFFFE, bytes), ":02FFFE00ABCD89\r\n");
    EXPECT_EQ(BuildDataRecord(0x1234, {}), ":00123400BA\r\n");
}

TEST(MonitorRecord, AcceptsMemoryAndRegisterReports)
{
    const auto memory = ParseMonitorRecord(":0300300111223366\n");
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->type, MonitorRecord::kMemory);
    EXPECT_EQ(memory->address, 0x30);
    EXPECT_EQ(memory->data, (std::vector<std::uint8_t>{0x11, 0x22, 0x33}));

    // Lower-case digits and a CR before the LF are fine.
    const auto registers = ParseMonitorRecord(":09000004341280aa0718f0102044\r\n");
    ASSERT_TRUE(registers);
    EXPECT_EQ(registers->type, MonitorRecord::kRegisters);
    EXPECT_EQ(registers->data, (std::vector<std::uint8_t>{0x34, 0x12, 0x80, 0xAA, 0x07, 0x18, 0xF0, 0x10, 0x20}));
}

TEST(MonitorRecord, RefusesHostileFrames)
{
    const char *frames[] = {
        "",                     // nothing
        "\n",                   // only the end
        "0300300111223366\n",   // no colon
        ";0300300111223366\n",  // another start
        ":0300300111223367\n",  // checksum off by one
        ":0300300211223365\n",  // type 2
        ":0000000000\n",        // type 0
        // Sums that come out right around a count that does not.
        ":FF00300111229D\n",               // count far beyond the frame
        ":05003001112297\n",               // count beyond the frame
        ":0100300111223368\n",             // count short of the frame
        ":03003001112233\n",               // no checksum
        ":030030011122336\n",              // half a checksum
        ":03003001112G3366\n",             // no hex digit
        ":03003001112 3366\n",             // a blank among the digits
        ":0300300111223366 \n",            // something after the checksum
        ":03",                             // cut short
        ":",                               // a colon alone
        ":0300300111223366\n:00000001FF",  // a second frame after the end
    };
    for (const char *frame : frames)
        EXPECT_FALSE(ParseMonitorRecord(frame)) << '"' << frame << '"';
}
