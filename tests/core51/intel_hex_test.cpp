/*
 * Feeds small record texts to parseIntelHex and checks the error code, the line it is reported for
 * and the bytes that result. The first two tests walk tables whose rows do not depend on each
 * other, and a failing row prints its text or its description. The last test looks at single bytes
 * of an accepted image.
 */
#include "core51/intel_hex.h"

#include <gtest/gtest.h>

#include <string>

namespace core51::testing {
namespace {

TEST(Core51IntelHex, RecordsAreCheckedWholeBeforeAnythingIsLoaded)
{
    struct Case {
        const char *text;
        HexError error;
        int line;
    };
    const Case cases[] = {
        {":0300100074129FC8\r\n:00000001FF\r\n", HexError::None, 0},
        {":0300100074129FC8\n\n  :00000001FF", HexError::None, 0},
        {":0300100074129FC8\r:00000001FF\r:0300100074129FC9\r", HexError::None, 0},  // nothing read after the end
        // CR LF, LF and a lone CR each end one line.
        {":0300100074129FC8\r\n\r\n:0300100074129FC9\r\n", HexError::BadChecksum, 3},
        {":0300100074129FC8\r\r:00000006FA\r", HexError::BadRecordType, 3},
        {"\n\r\n\r:0300100074129FC8", HexError::NoEndRecord, 4},
        {":020000021000EC\n:02000000AABB99\n:00000001FF\n", HexError::PastEnd, 2},  // segment 1000H
        {":02FFFF00AABB9B\n:00000001FF\n", HexError::PastEnd, 1},
        {":0300100074129FC9\n:00000001FF\n", HexError::BadChecksum, 1},
        {"0300100074129FBA\n", HexError::Malformed, 1},
        {":0400100074129FC8\n", HexError::Malformed, 1},
        {":03001000741G9FC8\n", HexError::Malformed, 1},
        {":0300100074129F\n", HexError::Malformed, 1},
        {":00000006FA\n", HexError::BadRecordType, 1},
        {":0300100074129FC8\n", HexError::NoEndRecord, 1},
    };
    for (const Case &c : cases) {
        HexImage image = parseIntelHex(c.text);
        EXPECT_EQ(image.error, c.error) << c.text;
        if (c.error != HexError::None) {
            EXPECT_EQ(image.line, c.line) << c.text;
        }
    }
}

// Extended addresses at their extremes: data beyond 64 KB is refused, also
// where base, offset and count add up past 32 bits.
TEST(Core51IntelHex, ExtendedAddressesAtTheirExtremes)
{
    struct Case {
        const char *what;
        std::string text;
        HexError error;
        int line;
    };
    const std::string end = ":00000001FF\n";
    // A linear base is the value times 10000H, a segment base the value times 10H. FFFF0000H +
    // FF01H + 255 is exactly 100000000H, which a 32-bit sum would wrap to 0 and take for a low
    // address. Segment 0FFFH gives 0FFF0H: offset 0FH reaches FFFFH and fits, offset 10H does not.
    // A high base alone is no error, and a later base record replaces it.
    const Case cases[] = {
        {"linear FFFFH, one byte at FFFFH", ":02000004FFFFFC\n:01FFFF00AA57\n" + end, HexError::PastEnd, 2},
        {"linear FFFFH, 255 bytes at FF01H",
         ":02000004FFFFFC\n:"
         "FFFF010011111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
         "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
         "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
         "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"
         "111111111111111111111111111111111111111111111111111111111111111111111111111111111112\n" +
             end,
         HexError::PastEnd, 2},
        {"linear FFFFH, one byte at 0", ":02000004FFFFFC\n:01000000AA55\n" + end, HexError::PastEnd, 2},
        {"linear 1, one byte at 0", ":020000040001F9\n:01000000AA55\n" + end, HexError::PastEnd, 2},
        {"segment FFFFH, one byte at FFFFH", ":02000002FFFFFE\n:01FFFF00AA57\n" + end, HexError::PastEnd, 2},
        {"segment 0FFFH, one byte at 10H", ":020000020FFFEE\n:01001000AA45\n" + end, HexError::PastEnd, 2},
        {"segment 0FFFH, one byte at 0FH", ":020000020FFFEE\n:01000F00AA46\n" + end, HexError::None, 0},
        {"linear FFFFH with no data", ":02000004FFFFFC\n" + end, HexError::None, 0},
        {"linear FFFFH, then 0", ":02000004FFFFFC\n:020000040000FA\n:01FFFF00AA57\n" + end, HexError::None, 0},
    };
    for (const Case &c : cases) {
        const HexImage image = parseIntelHex(c.text);
        EXPECT_EQ(image.error, c.error) << c.what;
        EXPECT_EQ(image.line, c.line) << c.what;
        if (c.error == HexError::None) {
            ASSERT_EQ(image.bytes.size(), 0x10000u) << c.what;
        }
    }
}

TEST(Core51IntelHex, DataLandInA64KImage)
{
    HexImage image = parseIntelHex(":0300100074129FC8\n:020000040000FA\n:01FFFF00AA57\n:00000001FF\n");
    ASSERT_EQ(image.error, HexError::None);
    // Must be an ASSERT: the indexing below reaches FFFFH and would read outside a shorter vector.
    ASSERT_EQ(image.bytes.size(), 0x10000u);
    EXPECT_EQ(image.bytes[0x10], 0x74);
    EXPECT_EQ(image.bytes[0x12], 0x9F);
    EXPECT_EQ(image.bytes[0xFFFF], 0xAA);
    // The address after the three data bytes was never written, so it shows the fill value 0.
    EXPECT_EQ(image.bytes[0x13], 0x00);
}

}  // namespace
}  // namespace core51::testing
