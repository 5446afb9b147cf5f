// The shared library as the IDE binds it: every call of its header under
// its C name.

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Loads the built library at run time and looks up each listed name, so a call that is missing or
// exported under a C++ mangled name fails here. The list is kept by hand and has to grow with the
// header.
const char *const kExports[] = {
    "VantorBegin",
    "VantorShow",
    "VantorRegisterLunetNotify",
    "VantorGetChars",
    "VantorRegisterDownloadNotify",
    "VantorDownload",
    "VantorBurnMallowEEPROM",
    "VantorDownloadAscii",
    "VantorTerminateDownload",
    "VantorHostMode",
    "VantorRun",
    "VantorBpContinue",
    "VantorBpSingleStep",
    "VantorBpNewBP",
    "VantorSetBP",
    "VantorClearBP",
    "VantorBpProgramReset",
    "VantorProgramReset",
    "VantorMonReadCodeMemPage",
    "VantorMonReadXDataMemPage",
    "VantorMonWriteXDataMemPage",
    "VantorMonReadCore",
    "VantorMonWriteCore",
    "VantorBpReadCodeMemPage",
    "VantorBpReadXDataMemPage",
    "VantorBpWriteXDataMemPage",
    "VantorBpReadCore",
    "VantorBpWriteCore",
};

TEST(VantorLibrary, ExportsEveryCallUnderItsCName)
{
    // RTLD_NOW resolves function references during loading, so an unresolved one fails here with
    // dlerror's text.
    void *handle = dlopen(VANTOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char *name : kExports)
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    dlclose(handle);
}

}  // namespace
