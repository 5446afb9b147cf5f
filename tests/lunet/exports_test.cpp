// The shared library as a client loads it: every function of the link
// under its C name, and the settings it starts with.

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {
// The names are looked up as strings at run time, so the compiler cannot catch a wrong one. A
// newly exported function must be added here by hand, or its absence from the library would go
// unnoticed.
const char *const kExports[] = {
    "lunetSetPort",
    "lunetGetPort",
    "lunetSetPortPath",
    "lunetSetBaudRate",
    "lunetGetBaudRate",
    "lunetSetBaudRateAndNotifyMonitor",
    "lunetConnect",
    "lunetDisconnect",
    "lunetConnectStatus",
    "lunetClearCommError",
    "lunetSetRawCharNotifyMsg",
    "lunetSetCharNotifyMsg",
    "lunetSetHexMsgNotifyMsg",
    "lunetRegisterRawCharNotifyWindow",
    "lunetRegisterCharNotifyWindow",
    "lunetRegisterHexMsgNotifyWindow",
    "lunetSendChar",
    "lunetSendStr",
    "lunetSendByteStr",
    "lunetReadBlock",
    "lunetGetRawCharBlock",
    "lunetInCharPending",
    "lunetInBufferLevel",
    "lunetGetCharBlock",
    "lunetGetHexMsgCount",
    "lunetGetHexMsgCountOfType",
    "lunetFlushHexMsgs",
    "lunetGetNextHexMsg",
    "lunetPeekNextHexMsg",
    "lunetGetNextHexMsgOfType",
    "lunetPeekNextHexMsgOfType",
    "lunetSendStrNoEcho",
    "lunetHexMsgAndResponse",
    "lunetSendStrAndWaitForChar",
    "lunetSendBinStrAndWaitForChar",
    "lunetGetStrOfSize",
    "lunetSendBinStrAndGetResponseOfSize",
    "lunetSendStrAndGetResponseOfSize",
    "lunetWaitFor",
    "lunetSleep",
    "lunetSetReportWindow",
    "lunetGetLastReport",
    "lunetDownload",
    "DownloadHexRecords",
    "lunetBootstrapAndDownloadMonitor",
    "lunetXBootstrapAndDownloadMonitor",
};

// Holds the library open for the length of a test and closes it on leaving, including when an
// ASSERT returns early. RTLD_NOW resolves the library's symbols at load, so an undefined one makes
// loading fail instead of surfacing at a later call.
class Library {
public:
    Library() : handle_(dlopen(LUNET_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library()
    {
        if (handle_)
            dlclose(handle_);
    }
    bool loaded() const { return handle_ != nullptr; }
    // F is a function type, so find<int()> yields a pointer to a function returning int, or null
    // when the name is missing.
    template <class F> F *find(const char *name) const { return reinterpret_cast<F *>(dlsym(handle_, name)); }

private:
    void *handle_;
};
}  // namespace

TEST(LunetLibrary, ExportsEveryFunctionUnderItsCName)
{
    Library lib;
    // Has to come before any lookup: with glibc a null handle means the default search scope, so
    // dlsym would search the running program instead.
    ASSERT_TRUE(lib.loaded()) << dlerror();
    for (const char *name : kExports)
        EXPECT_NE(lib.find<void()>(name), nullptr) << name;
    // Nothing of the insides is visible.
    EXPECT_EQ(lib.find<void()>("_ZN5lunet4linkEv"), nullptr);
}

TEST(LunetLibrary, StartsAtCom2And57600)
{
    Library lib;
    ASSERT_TRUE(lib.loaded()) << dlerror();
    // Read before any setter runs, so these are the starting values. Rate code 2 means 115200 / 2
    // = 57600.
    EXPECT_EQ(lib.find<int()>("lunetGetPort")(), 2);
    EXPECT_EQ(lib.find<int()>("lunetGetBaudRate")(), 2);
    EXPECT_EQ(lib.find<int()>("lunetConnectStatus")(), 0);
}
