/*
 * Builds a library from object files and reports its progress as lines in one shared queue, which
 * the window drains through Pask51GetMsg. makeLibrary reads each input, has the librarian check
 * and split it, collects the modules in order and writes the target only if no input failed. The
 * exported calls run their work inside guardExport, which turns an exception into a return value
 * of 0.
 */
#include "interfaces/paskomf51/paskomf51.h"

#include "librarian.h"
#include "toolchain/common/output_msg_queue.h"

#include "platform/export_guard.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/paths.h"

#include <set>

namespace {

// Built on first use and shared by the exported calls, so lines queued while a library is made are
// the ones Pask51GetMsg hands out.
toolchain::OutputMsgQueue &queue()
{
    // The build pane reads the librarian's lines as it reads the assembler's.
    static toolchain::OutputMsgQueue q{toolchain::OutputMsgPolicy::Assembler};
    return q;
}

// Far more than a library may hold: a larger input is refused unread.
constexpr std::size_t kLargestInput = std::size_t{16} << 20;

platform::FileRead readInput(const std::string &path)
{
    return platform::readWholeFile(platform::resolveIgnoringCase(platform::toSlashes(path)), kLargestInput);
}

}  // namespace

int Pask51SetNotifyOutputMsg(platform::WindowHandle window, unsigned int message)
{
    return platform::guardExport(0, [&] { return queue().setNotify(window, message); });
}

namespace {

int makeLibrary(const std::string &target, const std::vector<std::string> &objects)
{
    if (target.empty()) {
        queue().queue("Bad library file name");
        return 0;
    }
    queue().queue("Creating library \"" + target + "\"...");
    std::vector<omf51::Bytes> modules;
    std::set<std::string> seen;
    int errors = 0;
    for (const auto &path : objects) {
        if (path.empty())
            break;
        // Paths are compared as written: two spellings of one file count as two inputs, and its
        // modules go in twice.
        if (!seen.insert(path).second)
            continue;
        const platform::FileRead input = readInput(path);
        // A file over the size limit or under four bytes gets the same message as one that cannot
        // be opened.
        if (!input.ok() || input.bytes.size() < 4) {
            queue().queue("Cannot open file \"" + path + "\"");
            ++errors;
            // The loop goes on after a bad file so that one run reports the errors of all inputs;
            // the count then stops the write.
            continue;
        }
        pask::FileModules file = pask::modulesOf(omf51::asBytes(input.bytes), path);
        if (file.error) {
            queue().queue(*file.error);
            ++errors;
            continue;
        }
        queue().queue("Adding \"" + path + "\": " + std::to_string(file.modules.size()) + " module(s)");
        // The modules own their bytes, so they outlive the input buffer, which ends with this
        // pass.
        for (auto &m : file.modules)
            modules.push_back(std::move(m));
    }
    // A file without modules has already counted as an error, so this is reached only when the
    // list is empty or starts with an empty entry.
    if (errors == 0 && modules.empty()) {
        queue().queue("No modules found");
        ++errors;
    }
    omf51::Bytes library;
    if (errors == 0) {
        library = pask::libraryBytes(modules);
        // The header holds the module count in 16 bits, so 65536 modules would be written as 0.
        // The check has to come before the write, as the bytes are already built by then.
        if (library.size() > pask::MaxLibraryBytes || modules.size() > 0xFFFF) {
            queue().queue("More than 65536 bytes in library : \"" + target + "\"");
            ++errors;
        } else if (std::string failure = platform::writeOutputFile(target, omf51::asText(library));
                   !failure.empty()) {
            // writeOutputFile answers with an empty string on success and otherwise with the text
            // to show.
            queue().queue(failure);
            ++errors;
        }
    }
    if (errors) {
        queue().queue("Library not written: " + std::to_string(errors) + " error(s)");
        return 0;
    }
    queue().queue("Library written: " + std::to_string(modules.size()) + " module(s)");
    return 1;
}

}  // namespace

int Pask51MakeLibrary(std::string target, const std::vector<std::string> &objects)
{
    // A library that meets an exception is not written (a save only ever
    // replaces the old file once the new one is complete).
    return platform::guardExport(
        0, [&] { return makeLibrary(target, objects); },
        [](const platform::ExportFailure &failure) {
            // The failure goes to the same queue, so the window shows it after the lines already
            // queued.
            queue().queue("Library not written: " + std::string(failure.what));
            return 0;
        });
}

int Pask51GetMsg(char *buffer, unsigned int size, int &more)
{
    return platform::guardExport(0, [&] { return queue().get(buffer, size, more); });
}
