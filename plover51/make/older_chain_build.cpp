// A single assembly file built with the older tool chain's absolute
// assembler.
#include "plover51/make/build_driver.h"

#include "platform/prompter.h"
#include "plover51/shell/error_file.h"
#include "plover51/shell/file_helpers.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/option_access.h"
#include "plover51/shell/path_helpers.h"
#include "toolchain/common/file_kinds.h"
#include "toolchain/tovan51/tovan51.h"

#include <string>
#include <string_view>

namespace plover51 {

namespace {

// The progress texts are not shown; the reports of files the assembler
// could not write are kept, for a run that leaves no error file to say so.
std::string &writeFailures()
{
    static std::string failures;
    return failures;
}

int keepWriteFailures(const char *text)
{
    if (text == nullptr || !std::string_view(text).starts_with("cannot write "))
        return 0;
    for (const char *c = text; *c != '\0'; ++c)
        if (*c != '\r')
            writeFailures() += *c;
    return 0;
}

}  // namespace

bool BuildDriver::buildOlderChainFile(const std::string &path, int &errors)
{
    outputBase_ = StripDotSuffix(path);
    if (GetFileKind(path) != AssemblyFileKind) {
        FormatMessageBox(MB_ICONERROR,
                         "This toolchain supports only assemble files\r\nPlease select the Plover51v4 "
                         "toolchain from the \"Options | Toolchain\" menu.");
        errors = -1;
        return false;
    }
    // The option library's default processor is the 8051.
    int processor = 51;
    GetIntOption(settings_.defaultAsmOptions, "Processor", processor);
    host_.buildText("Assembling " + path + "\n");
    writeFailures().clear();
    const int result = Tovan51v1Assemble(processorCodeFor(processor), path.c_str(), keepWriteFailures);
    platform::beep(platform::IconKind::None);

    const std::string errorFile = ChangeExtension(path, file_kinds::kError);
    if (const std::optional<std::string> converted = ConvertErrorFile(errorFile)) {
        MoveFileByCopy(*converted, errorFile);
        errors = std::max(CountFileLines(errorFile), 0);
    } else {
        // No error lines to rewrite: a clean run, or one that could not
        // read or write its files at all.
        errors = result == 0 ? 0 : 1;
    }
    if (errors == 0) {
        host_.buildText("No errors found\n");
    } else if (errors == 1) {
        host_.buildText("1 error found.  Generating error file...\n");
        FormatMessageBox(MB_ICONINFORMATION, "1 error found");
    } else {
        host_.buildText(std::to_string(errors) + " errors found\n");
        FormatMessageBox(MB_ICONINFORMATION, "%d errors found.  Generating error file...\n", errors);
    }
    if (errors != 0 && StampOf(errorFile).exists)
        host_.showErrorFile(errorFile);
    else if (errors != 0)
        host_.buildText(writeFailures());
    return true;
}

}  // namespace plover51
