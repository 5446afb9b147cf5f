// RADIX.DAT: one radix code per row, at fixed offsets.
#include "petrel/shell/radix_block.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

namespace petrel {
namespace {

using suite_test::ScratchDir;

TEST(PetrelRadixBlock, StartsDecimalWithEveryRowOnDefault)
{
    const RadixBlock block;
    EXPECT_EQ(block.DefaultRadix(), RadixDecimal);
    for (std::size_t i = 1; i < RadixBlock::kSize; ++i)
        ASSERT_EQ(block.At(i), RadixDefault) << i;
    EXPECT_EQ(block.Save().size(), 680u);
}

TEST(PetrelRadixBlock, EachGroupOfRowsLivesAtItsOffset)
{
    // The rows a view sets and the byte of the file that must carry them.
    struct Case {
        const char *row;
        std::size_t offset;
    };
    const Case cases[] = {
        {"default radix", 0}, {"register A", 1},    {"register DPTR", 13},  {"IRAM 00H", 31},
        {"IRAM FFH", 286},    {"control PSW", 287}, {"control RCAP2", 299}, {"DRAM 00H", 415},
        {"DRAM FFH", 670},    {"port P0", 671},     {"port P3", 674},
    };
    EXPECT_EQ(RadixBlock::kRegisters + RadixBlock::kRegisterCount - 1, 13u);
    EXPECT_EQ(RadixBlock::kIram + 255, 286u);
    EXPECT_EQ(RadixBlock::kControlRegisters + RadixBlock::kControlRegisterCount - 1, 299u);
    EXPECT_EQ(RadixBlock::kDram + 255, 670u);
    EXPECT_EQ(RadixBlock::kPorts + RadixBlock::kPortCount - 1, 674u);
    for (const Case &c : cases) {
        RadixBlock block;
        block.Set(c.offset, RadixBinary);
        const std::string bytes = block.Save();
        EXPECT_EQ(bytes[c.offset], RadixBinary) << c.row;
        RadixBlock loaded;
        loaded.Load(bytes);
        EXPECT_EQ(loaded.At(c.offset), RadixBinary) << c.row;
    }
}

TEST(PetrelRadixBlock, ShortLongAndMissingFilesAndBadCodes)
{
    ScratchDir folder;
    RadixBlock block;
    block.Set(RadixBlock::kPorts, RadixAscii);

    // A missing file changes nothing.
    LoadRadixFile(block, folder.path());
    EXPECT_EQ(block.At(RadixBlock::kPorts), RadixAscii);

    // A short file sets what it holds and leaves the rest.
    ScratchDir::writeFile(folder / "RADIX.DAT", std::string("\x02\x04\x03", 3));
    LoadRadixFile(block, folder.path());
    EXPECT_EQ(block.DefaultRadix(), RadixHexadecimal);
    EXPECT_EQ(block.At(1), RadixBinary);
    EXPECT_EQ(block.At(2), RadixAscii);
    EXPECT_EQ(block.At(3), RadixDefault);
    EXPECT_EQ(block.At(RadixBlock::kPorts), RadixAscii);

    // A longer file is read up to the block's size; codes above Binary
    // count as Default, the default radix as Decimal.
    std::string bytes(700, '\x01');
    bytes[0] = '\x09';
    bytes[31] = '\xFF';
    bytes[674] = '\x05';
    ScratchDir::writeFile(folder / "RADIX.DAT", bytes);
    LoadRadixFile(block, folder.path());
    EXPECT_EQ(block.DefaultRadix(), RadixDecimal);
    EXPECT_EQ(block.At(31), RadixDefault);
    EXPECT_EQ(block.At(674), RadixDefault);
    EXPECT_EQ(block.At(679), RadixDecimal);

    // A folder of the name is no file.
    ScratchDir other;
    std::filesystem::create_directory(other / "RADIX.DAT");
    RadixBlock untouched;
    LoadRadixFile(untouched, other.path());
    EXPECT_EQ(untouched.Save(), RadixBlock().Save());
}

TEST(PetrelRadixBlock, SavesAllBytesAndReadsThemBack)
{
    ScratchDir folder;
    RadixBlock block;
    block.SetDefaultRadix(RadixBinary);
    block.Set(RadixBlock::kDram + 0x80, RadixHexadecimal);
    ASSERT_TRUE(SaveRadixFile(block, folder.path()));
    EXPECT_EQ(suite_test::fileBytes(folder / "RADIX.DAT"), block.Save());
    RadixBlock loaded;
    LoadRadixFile(loaded, folder.path());
    EXPECT_EQ(loaded.Save(), block.Save());
    EXPECT_FALSE(SaveRadixFile(block, folder / "missing"));
}

}  // namespace
}  // namespace petrel
