// The object archive. The input's first byte counts the operations that
// follow it; the rest is read as an archive with those operations, where
// only ArchiveError may stop the reader. Then the same operations, with
// values taken from the input, are written and must read back as written.

#include "platform/archive.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const kClasses[] = {"CFirstKind", "CSecondKind"};

// Values out of the input, 0 once it is used up.
class Values {
public:
    Values(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t word() { return std::uint16_t(byte() | byte() << 8); }
    std::uint32_t dword() { return word() | std::uint32_t(word()) << 16; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The string lengths where the length field changes form, and a short one.
std::size_t stringLength(Values &values)
{
    static const std::size_t edges[] = {254, 255, 0xFFFD, 0xFFFE, 0xFFFF, 0x10000};
    const std::uint8_t pick = values.byte();
    return pick < 250 ? pick % 40 : edges[pick % 6];
}

void readHostile(const std::vector<std::uint8_t> &ops, std::span<const std::uint8_t> bytes)
{
    platform::ArchiveReader reader(bytes);
    try {
        for (std::uint8_t op : ops) {
            switch (op % 6) {
            case 0: reader.readByte(); break;
            case 1: reader.readWord(); break;
            case 2: reader.readDword(); break;
            case 3: reader.readString(); break;
            case 4: reader.readCount(op >> 3); break;
            case 5: reader.readObjectTag(kClasses[op >> 3 & 1], op >> 4); break;
            }
        }
    } catch (const platform::ArchiveError &) {
    }
}

void roundTrip(const std::vector<std::uint8_t> &ops, Values values)
{
    struct Written {
        std::uint8_t op;
        std::uint32_t number;
        std::string text;
    };
    std::vector<Written> written;
    platform::ArchiveWriter writer;
    for (std::uint8_t op : ops) {
        Written w{op, 0, {}};
        switch (op % 6) {
        case 0: writer.writeByte(std::uint8_t(w.number = values.byte())); break;
        case 1: writer.writeWord(std::uint16_t(w.number = values.word())); break;
        case 2: writer.writeDword(w.number = values.dword()); break;
        case 3:
            w.text.assign(stringLength(values), char(values.byte()));
            writer.writeString(w.text);
            break;
        case 4: writer.writeCount(w.number = values.dword()); break;
        case 5:
            if (op & 0x80)
                writer.writeNullTag();
            else
                writer.writeObjectTag(kClasses[op >> 3 & 1], op >> 4);
            break;
        }
        written.push_back(std::move(w));
    }
    platform::ArchiveReader reader(writer.bytes());
    for (const Written &w : written) {
        bool same = true;
        switch (w.op % 6) {
        case 0: same = reader.readByte() == w.number; break;
        case 1: same = reader.readWord() == w.number; break;
        case 2: same = reader.readDword() == w.number; break;
        case 3: same = reader.readString() == w.text; break;
        case 4: same = reader.readCount(0) == w.number; break;
        case 5: same = reader.readObjectTag(kClasses[w.op >> 3 & 1], w.op >> 4) == !(w.op & 0x80); break;
        }
        if (!same)
            std::abort();
    }
    if (!reader.atEnd())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t count = std::min<std::size_t>(data[0], size - 1);
    const std::vector<std::uint8_t> ops(data + 1, data + 1 + count);
    readHostile(ops, {data + 1 + count, size - 1 - count});
    roundTrip(ops, Values(data + 1 + count, size - 1 - count));
    return 0;
}
