#include "intel_hex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct HexCase {
    const char* text;
    const char* error;  // "" = accepted
};

TEST(DriveCore51Hex, RecordsAreCheckedAndPlaced) {
    const HexCase cases[] = {
        {":0300100074129FC8\r\n:00000001FF\r\n", ""},
        {":0300100074129FC8\n\n:00000001FF", ""},
        {":020000021000EC\n:02000000AABB99\n", "line 2: data beyond 64 KB"},  // segment 1000H
        {":0300100074129FC9\n", "line 1: checksum mismatch"},
        {"0300100074129FBA\n", "line 1: a record must start with ':'"},
        {":0400100074129FC8\n", "line 1: record length does not match its count"},
        {":03001000741G9FC8\n", "line 1: bad hex digits"},
        {":0300100074129F\n", "line 1: record length does not match its count"},
        {":02FFFF00AABB9B\n", "line 1: data beyond 64 KB"},
        {":00000001FF\n:0300100074129FC9\n", ""},  // nothing after the end record is read
        {":00000006FA\n", "line 1: unknown record type"},
    };
    for (const HexCase& c : cases) {
        std::vector<std::uint8_t> image;
        std::string error = drive::loadIntelHex(c.text, image);
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::vector<std::uint8_t> image;
    ASSERT_EQ(drive::loadIntelHex(":0300100074129FC8\n", image), "");
    EXPECT_EQ(image.size(), 0x10000u);
    EXPECT_EQ(image[0x10], 0x74);
    EXPECT_EQ(image[0x11], 0x12);
    EXPECT_EQ(image[0x12], 0x9F);
}

std::string run(const std::string& args) {
    std::string out;
    std::string cmd = std::string(SUITE_BINARY_DIR) + "/bin/drive-core51 " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

TEST(DriveCore51, TracesAndDumpsAProgram) {
    namespace fs = std::filesystem;
    fs::path hex = fs::temp_directory_path() / ("drive-core51-" + std::to_string(::getpid()) + ".hex");
    // MOV A,#12H; MOV R3,#34H; MOV DPTR,#5678H; SJMP $
    std::ofstream(hex) << ":0900000074127B3490567880FEE6\n:00000001FF\n";
    std::string out = run("--steps 4 --trace --dump " + hex.string());
    fs::remove(hex);
    const char* expected =
        "PC=0002 A=12 B=00 PSW=00 SP=07 DPTR=0000 R0=00 R1=00 R2=00 R3=00 R4=00 R5=00 R6=00 R7=00\n"
        "PC=0004 A=12 B=00 PSW=00 SP=07 DPTR=0000 R0=00 R1=00 R2=00 R3=34 R4=00 R5=00 R6=00 R7=00\n"
        "PC=0007 A=12 B=00 PSW=00 SP=07 DPTR=5678 R0=00 R1=00 R2=00 R3=34 R4=00 R5=00 R6=00 R7=00\n"
        "PC=0007 A=12 B=00 PSW=00 SP=07 DPTR=5678 R0=00 R1=00 R2=00 R3=34 R4=00 R5=00 R6=00 R7=00\n"
        "IRAM 00: 00 00 00 34 00 00 00 00 00 00 00 00 00 00 00 00\n";
    EXPECT_EQ(out.substr(0, std::string(expected).size()), expected);
    EXPECT_NE(out.find("\nSFR 80: FF 07 78 56 00 00 00 00 00 00 00 00 00 00 00 00\n"), std::string::npos);
    EXPECT_NE(out.find("\nSFR E0: 12 00 00 00"), std::string::npos);
    EXPECT_NE(out.find("\nIRAM F0: "), std::string::npos);
    EXPECT_NE(out.find("\nSFR F0: "), std::string::npos);
}

TEST(DriveCore51, RefusesBadArgumentsAndFiles) {
    EXPECT_NE(run("").find("usage: drive-core51"), std::string::npos);
    EXPECT_NE(run("--steps x file.hex").find("usage: drive-core51"), std::string::npos);
    EXPECT_NE(run("/nonexistent/file.hex").find("cannot open /nonexistent/file.hex"), std::string::npos);
}

}  // namespace
