// Running out of memory anywhere in a run is an error, never a success.
// This program replaces the global allocator, so it is built on its own.

#include "tests/support/scratch_dir.h"
#include "toolchain/tovan51/tovan51.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Allocations left before every further one fails; below 0: no limit.
long allocationsLeft = -1;
// The number of the one allocation that fails; below 0: none.
long failingAllocation = -1;
long allocationsMade = 0;

void *allocate(std::size_t size)
{
    if (allocationsLeft == 0 || allocationsMade == failingAllocation) {
        failingAllocation = -1;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0)
        --allocationsLeft;
    ++allocationsMade;
    void *p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

#define REPLACED __attribute__((visibility("default")))
REPLACED void *operator new(std::size_t size) { return allocate(size); }
REPLACED void *operator new[](std::size_t size) { return allocate(size); }
REPLACED void operator delete(void *p) noexcept { std::free(p); }
REPLACED void operator delete[](void *p) noexcept { std::free(p); }
REPLACED void operator delete(void *p, std::size_t) noexcept { std::free(p); }
REPLACED void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

// Collects callback texts without allocating.
char messages[1 << 16];
std::size_t messagesLength = 0;

int collect(const char *text)
{
    std::size_t n = std::min(std::strlen(text), sizeof messages - 1 - messagesLength);
    std::memcpy(messages + messagesLength, text, n);
    messagesLength += n;
    messages[messagesLength] = '\0';
    return 0;
}

int assembleWithin(const std::string &path, long allocations)
{
    messagesLength = 0;
    messages[0] = '\0';
    allocationsMade = 0;
    allocationsLeft = allocations;
    int result = Tovan51v1Assemble(0, path.c_str(), collect);
    allocationsLeft = -1;
    return result;
}

class Tovan51OutOfMemory : public ::testing::Test {
protected:
    suite_test::ScratchDir folder;
    const std::string source = folder.write("prog.asm",
                                            "count\tequ\t10\n"
                                            "start:\tmov\tr7,#count\n"
                                            "loop:\tdjnz\tr7,loop\n"
                                            "\tsjmp\tlater\n"
                                            "\tdb\t\"text\",1,2,3\n"
                                            "later:\tljmp\tstart\n");
};

TEST_F(Tovan51OutOfMemory, AtAnyPointOfTheRunIsAnError)
{
    // The first run also builds the library's tables; count a later one.
    ASSERT_EQ(assembleWithin(source, -1), 0) << messages;
    ASSERT_EQ(assembleWithin(source, -1), 0) << messages;
    const long needed = allocationsMade;
    ASSERT_GT(needed, 10);
    for (long budget = 0; budget < needed; ++budget) {
        int result = assembleWithin(source, budget);
        EXPECT_NE(result, 0) << "memory ran out after " << budget << " allocations";
        EXPECT_NE(std::strstr(messages, "******* Critical Error *******"), nullptr) << budget;
    }
}

TEST_F(Tovan51OutOfMemory, OnceIsAnErrorAndTheRunStillEndsWithItsFiles)
{
    ASSERT_EQ(assembleWithin(source, -1), 0);
    ASSERT_EQ(assembleWithin(source, -1), 0);
    const long needed = allocationsMade;
    int reportedInErrorFile = 0;
    for (long failing = 0; failing < needed; ++failing) {
        failingAllocation = failing;
        int result = assembleWithin(source, -1);
        failingAllocation = -1;
        EXPECT_NE(result, 0) << "allocation " << failing << " failed";
        const std::string text = suite_test::fileBytes(folder / "prog.err").value_or("");
        if (text.find("\tout of memory\r\n") != std::string::npos)
            ++reportedInErrorFile;
    }
    // A failure during the passes is listed in the error file with its line.
    EXPECT_GT(reportedInErrorFile, 0);
}

}  // namespace
