/*
 * Checks that ArchiveWriter gives exact byte sequences and that ArchiveReader takes them back,
 * with a small settings database as the main example. The stream holds no field names, so
 * writeDatabase and readDatabase must visit the fields in the same order, and sampleBytes spells
 * out by hand what sampleDatabase must become. Other tests drive strings, counts and object tags
 * at the values where their encoding grows longer, or feed cut and malformed bytes and expect an
 * ArchiveError. Writer and reader both number classes and objects as they go, so tags must be read
 * from the start and in the order written.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that literals such as 0xFF or 'C' can be listed without a cast; each is cut to its
// low 8 bits.
Bytes bytesOf(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Adds the characters alone, with no length and no terminator; the caller puts the length byte in
// front.
void append(Bytes &out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// A settings database as the IDE keeps it: the version, the breakpoints,
// the watches and the two option strings, the strings being optional at the
// end of an older file.
struct Breakpoint {
    std::string file;
    std::uint32_t line = 0;
    bool operator==(const Breakpoint &) const = default;
};

struct Watch {
    std::string name, registerName;
    std::uint16_t address = 0, bitAddress = 0;
    // The signed fields are stored as their 32-bit pattern, so a bitNumber of -1 becomes FF FF FF
    // FF and casts back to -1.
    std::int32_t width = 0, bitNumber = -1, space = 0;
    bool operator==(const Watch &) const = default;
};

struct Database {
    std::vector<Breakpoint> breakpoints;
    std::vector<Watch> watches;
    // These values mark a string that was not taken from the bytes, which lets a test tell a kept
    // default from a read one.
    std::string asmOptions = "default asm", cOptions = "default c";
    bool operator==(const Database &) const = default;
};

// 411 is 0x19B, stored low byte first as 9B 01 00 00. It heads the database and is repeated inside
// each object.
constexpr std::uint32_t Version = 411;

Bytes writeDatabase(const Database &db)
{
    ArchiveWriter w;
    w.writeDword(Version);
    w.writeCount(db.breakpoints.size());
    for (const Breakpoint &b : db.breakpoints) {
        // The first tag of a class carries its schema number (here 0) and its name; later tags of
        // that class carry only its index.
        w.writeObjectTag("CBreakpoint", 0);
        w.writeDword(Version);
        w.writeString(b.file);
        w.writeDword(b.line);
    }
    w.writeCount(db.watches.size());
    for (const Watch &m : db.watches) {
        w.writeObjectTag("MEMVAL", 0);
        w.writeDword(Version);
        w.writeString(m.name);
        w.writeString(m.registerName);
        w.writeWord(m.address);
        w.writeWord(m.bitAddress);
        w.writeDword(static_cast<std::uint32_t>(m.width));
        w.writeDword(static_cast<std::uint32_t>(m.bitNumber));
        w.writeDword(static_cast<std::uint32_t>(m.space));
    }
    w.writeString(db.asmOptions);
    w.writeString(db.cOptions);
    return w.take();
}

// Reads like the IDE: a string that cannot be read (the end of an older
// file) or reads empty keeps the default.
Database readDatabase(const Bytes &bytes)
{
    ArchiveReader r(bytes);
    Database db;
    // An older version returns the defaults without touching the lists; an equal or higher one is
    // read on.
    if (r.readDword() < Version)
        return db;
    // The argument is the least number of bytes one element can take, here a two-byte tag. A count
    // that could not fit in the bytes left is refused before the loop starts.
    for (std::size_t n = r.readCount(2); n > 0; --n) {
        // A null tag gives false, which fails the test but does not stop the reading; a wrong
        // class throws instead.
        EXPECT_TRUE(r.readObjectTag("CBreakpoint", 0));
        // The object's own version is read only to step past it; its value is not checked.
        r.readDword();
        Breakpoint b;
        b.file = r.readString();
        b.line = r.readDword();
        db.breakpoints.push_back(b);
    }
    for (std::size_t n = r.readCount(2); n > 0; --n) {
        EXPECT_TRUE(r.readObjectTag("MEMVAL", 0));
        r.readDword();
        Watch m;
        m.name = r.readString();
        m.registerName = r.readString();
        m.address = r.readWord();
        m.bitAddress = r.readWord();
        m.width = static_cast<std::int32_t>(r.readDword());
        m.bitNumber = static_cast<std::int32_t>(r.readDword());
        m.space = static_cast<std::int32_t>(r.readDword());
        db.watches.push_back(m);
    }
    // Each string has its own try, so a missing one costs neither the lists already read nor the
    // attempt at the other. Errors in the lists above are not caught here and reach the caller.
    for (std::string *field : {&db.asmOptions, &db.cOptions}) {
        try {
            std::string text = r.readString();
            if (!text.empty())
                *field = text;
        } catch (const ArchiveError &) {
        }
    }
    return db;
}

Database sampleDatabase()
{
    Database db;
    db.breakpoints = {{"/w/a.asm", 12}, {"/w/b.asm", 300}};
    db.watches = {{"cnt", "", 0x30, 0, 0, -1, 2}};
    db.asmOptions = "Processor int 52\n";
    db.cOptions = "";
    return db;
}

Bytes sampleBytes()
{
    // Version 411, a count of 2, then the first tag: FF FF for a new class, schema 0 and a name
    // length of 11.
    Bytes b = bytesOf({0x9B, 0x01, 0x00, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x0B, 0x00});
    append(b, "CBreakpoint");
    // The object's version, then the length 8 of the path that follows.
    b.insert(b.end(), {0x9B, 0x01, 0x00, 0x00, 0x08});
    append(b, "/w/a.asm");
    b.insert(b.end(), {0x0C, 0x00, 0x00, 0x00});
    // A known class is its index with the top bit set: 0x8000 + 1 is 0x8001, stored as 01 80.
    b.insert(b.end(), {0x01, 0x80, 0x9B, 0x01, 0x00, 0x00, 0x08});  // the known class, index 1
    append(b, "/w/b.asm");
    b.insert(b.end(), {0x2C, 0x01, 0x00, 0x00});
    b.insert(b.end(), {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x06, 0x00});
    append(b, "MEMVAL");
    b.insert(b.end(), {0x9B, 0x01, 0x00, 0x00, 0x03});
    append(b, "cnt");
    // In order: the empty register name (00), address 0x30, bit address 0, width 0, bit number -1,
    // space 2, and 0x11, the length 17 of the option string that follows.
    b.insert(
        b.end(),
        {0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x11});
    append(b, "Processor int 52\n");
    b.push_back(0x00);
    return b;
}

}  // namespace

TEST(Archive, DatabaseWithTwoBreakpointsAndOneWatchHasTheGoldenBytes)
{
    // Comparing with the handwritten bytes comes first because a mistake made alike in writer and
    // reader would survive a round trip.
    const Bytes bytes = writeDatabase(sampleDatabase());
    EXPECT_EQ(bytes, sampleBytes());
    Database back = readDatabase(bytes);
    Database expected = sampleDatabase();
    expected.cOptions = "default c";  // read empty: the default stays
    EXPECT_EQ(back, expected);
}

TEST(Archive, StringLengthsTakeTheirEscapes)
{
    // A length up to 254 takes one byte. FF announces a 16-bit length, up to 0xFFFD, and FF FF FF
    // a 32-bit one. 0xFFFE already needs the long form, since FF FE FF marks a wide-character
    // string.
    struct Case {
        std::size_t length;
        Bytes header;
    };
    const Case cases[] = {
        {0, bytesOf({0x00})},
        {254, bytesOf({0xFE})},
        {255, bytesOf({0xFF, 0xFF, 0x00})},
        {0xFFFD, bytesOf({0xFF, 0xFD, 0xFF})},
        {0xFFFE, bytesOf({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0x10000, bytesOf({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        ArchiveWriter w;
        w.writeString(text);
        // Must stop the test on failure, because the next line steps header.size() bytes into the
        // buffer.
        ASSERT_EQ(w.bytes().size(), c.header.size() + c.length);
        EXPECT_EQ(Bytes(w.bytes().begin(), w.bytes().begin() + static_cast<std::ptrdiff_t>(c.header.size())), c.header);
        ArchiveReader r(w.bytes());
        EXPECT_EQ(r.readString(), text);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(Archive, CountsEscapeFrom0xFFFF)
{
    // Counts start with a 16-bit word, so only 0xFFFF serves as the escape and 0xFFFE still fits.
    // 0x12345 becomes FF FF, then 45 23 01 00.
    struct Case {
        std::size_t count;
        Bytes header;
    };
    const Case cases[] = {
        {0, bytesOf({0x00, 0x00})},
        {0xFFFE, bytesOf({0xFE, 0xFF})},
        {0xFFFF, bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {0x12345, bytesOf({0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        ArchiveWriter w;
        w.writeCount(c.count);
        EXPECT_EQ(w.bytes(), c.header);
        Bytes withElements = w.take();
        // The reader checks a count against the bytes left, so one filler byte per element is
        // added; the header alone would be refused for a count above 0.
        withElements.resize(withElements.size() + c.count, 0xAA);
        ArchiveReader r(withElements);
        EXPECT_EQ(r.readCount(1), c.count);
        EXPECT_EQ(r.remaining(), c.count);
    }
}

TEST(Archive, ClassesAndObjectsShareOneIndexCounter)
{
    ArchiveWriter w;
    for (int i = 0; i < 3; ++i)
        w.writeObjectTag("CModule", 0);  // class 1, objects 2 to 4
    w.writeObjectTag("CBreakpoint", 0);  // class 5, object 6
    // Marks where the last tag begins. CBreakpoint is class 5, so that tag is 0x8005, stored as 05
    // 80.
    const std::size_t before = w.bytes().size();
    w.writeObjectTag("CBreakpoint", 0);
    EXPECT_EQ(Bytes(w.bytes().begin() + static_cast<std::ptrdiff_t>(before), w.bytes().end()), bytesOf({0x05, 0x80}));

    ArchiveReader r(w.bytes());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(r.readObjectTag("CModule", 0));
    EXPECT_TRUE(r.readObjectTag("CBreakpoint", 0));
    EXPECT_TRUE(r.readObjectTag("CBreakpoint", 0));
    EXPECT_TRUE(r.atEnd());
}

TEST(Archive, ClassIndexesFrom0x7FFFTakeTheBigTag)
{
    // In the short tag, index 0x7FFF with the top bit set would be FFFF, the mark of a new class.
    // The big tag is FF 7F followed by a 32-bit index with its top bit set: class 0x8001 gives
    // 0x80008001, stored as 01 80 00 80.
    ArchiveWriter w;
    for (int i = 0; i < 0x7FFF; ++i)
        w.writeObjectTag("A", 0);  // class 1, objects 2 to 0x8000
    w.writeObjectTag("B", 0);      // class 0x8001
    w.writeNullTag();
    const std::size_t before = w.bytes().size();
    w.writeObjectTag("B", 0);
    EXPECT_EQ(Bytes(w.bytes().begin() + static_cast<std::ptrdiff_t>(before), w.bytes().end()),
              bytesOf({0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80}));

    ArchiveReader r(w.bytes());
    for (int i = 0; i < 0x7FFF; ++i)
        ASSERT_TRUE(r.readObjectTag("A", 0));
    EXPECT_TRUE(r.readObjectTag("B", 0));
    // This is the null tag: it gives false whatever class is asked for, and the class known before
    // it stays usable after it.
    EXPECT_FALSE(r.readObjectTag("B", 0));
    EXPECT_TRUE(r.readObjectTag("B", 0));
    EXPECT_TRUE(r.atEnd());
}

TEST(Archive, AFileCutAnywhereEndsEarlyOrFailsCleanly)
{
    const Bytes whole = sampleBytes();
    const Database full = readDatabase(whole);
    // The lists end where the two option strings (18 bytes and 1) begin.
    const std::size_t listsEnd = whole.size() - 18 - 1;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        // A cut at exactly listsEnd keeps both lists whole and drops only the strings, so it
        // belongs to the other branch.
        if (cut < listsEnd) {
            try {
                readDatabase(part);
                ADD_FAILURE() << "a cut inside the lists was read";
            } catch (const ArchiveError &e) {
                EXPECT_TRUE(e.endOfData()) << e.what();
            }
        } else {
            Database db = readDatabase(part);
            EXPECT_EQ(db.breakpoints, full.breakpoints);
            EXPECT_EQ(db.watches, full.watches);
            // The first string takes 1 length byte and 17 characters, so it is complete only from
            // listsEnd + 18 on, which is the last cut tried. Any shorter part keeps the default.
            EXPECT_EQ(db.asmOptions, cut >= listsEnd + 18 ? full.asmOptions : "default asm");
            EXPECT_EQ(db.cOptions, "default c");
        }
    }
}

TEST(Archive, HostileBytesAreRefusedWithAClearError)
{
    enum class Read { Count, String, Tag };
    struct Case {
        Read read;
        Bytes bytes;
        ArchiveError::Kind kind;
        const char *message;
    };
    using K = ArchiveError::Kind;
    // All 64 characters of the name are present, so the refusal comes from the length itself and
    // not from missing bytes.
    Bytes longName = bytesOf({0xFF, 0xFF, 0x00, 0x00, 0x40, 0x00});
    longName.resize(longName.size() + 64, 'C');
    // The kind separates data that ends too soon from data that is wrong in itself. In the second
    // case 3 elements of at least 2 bytes need 6, but only 5 follow.
    const Case cases[] = {
        {Read::Count, bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), K::EndOfData, "a list of 4294967295 elements"},
        {Read::Count, bytesOf({0x03, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05}), K::EndOfData, "a list of 3 elements"},
        {Read::String, bytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), K::EndOfData,
         "a string of 4294967295 bytes"},
        {Read::String, bytesOf({0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00}), K::BadFormat, "wide-character string"},
        {Read::Tag, bytesOf({0x02, 0x00}), K::BadFormat, "reference to an earlier object"},
        {Read::Tag, bytesOf({0xFF, 0x7F, 0x03, 0x00, 0x00, 0x00}), K::BadFormat, "reference to an earlier object"},
        {Read::Tag, bytesOf({0x05, 0x80}), K::BadFormat, "unknown class index 5"},
        {Read::Tag, bytesOf({0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80}), K::BadFormat, "unknown class index 1"},
        {Read::Tag, bytesOf({0x00, 0x80}), K::BadFormat, "unknown class index 0"},
        {Read::Tag, longName, K::BadFormat, "class name of 64 characters"},
        {Read::Tag, bytesOf({0xFF, 0xFF, 0x00, 0x00, 0x0B, 0x00, 'C'}), K::EndOfData, "a class name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ArchiveReader r(c.bytes);
        try {
            switch (c.read) {
            case Read::Count: r.readCount(2); break;
            case Read::String: r.readString(); break;
            case Read::Tag: r.readObjectTag("CBreakpoint", 0); break;
            }
            ADD_FAILURE() << "accepted";
        } catch (const ArchiveError &e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            // The message is searched for as a part, so the wording around it may change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Archive, AnotherClassOrSchemaIsRefused)
{
    // The first tag spells the class name and the second refers to it by index, so both forms can
    // be asked for the wrong class.
    ArchiveWriter w;
    w.writeObjectTag("CModule", 0);
    w.writeObjectTag("CModule", 0);
    {
        ArchiveReader r(w.bytes());
        EXPECT_THROW(r.readObjectTag("CBreakpoint", 0), ArchiveError);
    }
    {
        ArchiveReader r(w.bytes());
        EXPECT_THROW(r.readObjectTag("CModule", 1), ArchiveError);
    }
    {
        // A known class named where another belongs.
        ArchiveReader r(w.bytes());
        // Reading the first tag teaches this reader class 1; without it the second tag would fail
        // as an unknown index instead of a wrong class.
        EXPECT_TRUE(r.readObjectTag("CModule", 0));
        try {
            r.readObjectTag("MEMVAL", 0);
            ADD_FAILURE() << "accepted";
        } catch (const ArchiveError &e) {
            EXPECT_EQ(e.kind(), ArchiveError::Kind::BadFormat);
            EXPECT_NE(std::string(e.what()).find("\"CModule\" where \"MEMVAL\""), std::string::npos) << e.what();
        }
    }
}
