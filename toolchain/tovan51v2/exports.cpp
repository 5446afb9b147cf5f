// The exported calls over the one assembler of the library.

#include "toolchain/tovan51v2/tovan51v2.h"

#include "error_file.h"
#include "run.h"

#include "platform/export_guard.h"

#include <string>

namespace {

// Built on first use and then shared by the exports, so flags, queue and status text set in one
// call are there for the next.
tovan51v2::Assembler &assembler()
{
    static tovan51v2::Assembler instance;
    return instance;
}

// A run that ran out of memory (or met any other exception) ends as a
// failure with its reason in the status text.
template <typename Call> int guarded(Call call)
{
    // A run that ends in an exception gives 1, and its reason waits in the status text until
    // Tovan51GetMsg fetches it.
    return platform::guardExport(1, call, [](const platform::ExportFailure &failure) {
        assembler().statusText.set("Error : " + std::string(failure.what) + "...\n");
        return 1;
    });
}

}  // namespace

int Tovan51SetNotifyOutputMsg(platform::WindowHandle window, unsigned message)
{
    return platform::guardExport(0, [&] { return assembler().queue.setNotify(window, message); });
}

// A plain store into the shared assembler, which is why it goes without the export guard.
void Tovan51GenerateDebugInfo(int generate) { assembler().debugFlag = generate; }

void Tovan51GenerateFiles(unsigned flags) { assembler().fileFlags = flags; }

int Tovan51PreprocessAndAssembleAll(const std::vector<std::string> &sources, std::string includeDirectory, int keep)
{
    return guarded([&] { return assembler().PreprocessAndAssembleAll(sources, includeDirectory, keep); });
}

int Tovan51PreprocessAndAssemble(std::string source, std::string includeDirectory, int keep)
{
    return guarded([&] { return assembler().PreprocessAndAssemble(source, includeDirectory, keep); });
}

int Tovan51Assemble(std::string source)
{
    return guarded([&] { return assembler().Assemble(source); });
}

int Tovan51GetOutputMsg(char *buffer, unsigned size, int &more)
{
    return platform::guardExport(0, [&] { return assembler().queue.get(buffer, size, more); });
}

int Tovan51GetMsg(std::string &text)
{
    // The result is 0 even when an exception ends the call, so the caller has only the text to go
    // by.
    return platform::guardExport(0, [&] {
        text = assembler().statusText.take();
        return 0;
    });
}

void Tovan51FlushGlobalData(void)
{
    // There is no result here, so the caller is not told when the flush ends in an exception.
    platform::guardVoidExport([] { assembler().FlushGlobalData(); });
}

std::optional<toolchain::ErrorList> Tovan51ParseErrorFile(std::string_view text)
{
    // Works on the given text alone, so it needs neither the shared assembler nor an earlier run.
    return platform::guardExport(std::nullopt, [&] { return tovan51v2::ParseAsmErrorFile(text); });
}
