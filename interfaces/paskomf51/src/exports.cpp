#include "paskomf51.h"

#include "librarian.h"
#include "output_msg_queue.h"

#include "platform/paths.h"

#include <fstream>
#include <iterator>
#include <set>

namespace {

toolchain::OutputMsgQueue &queue()
{
    // The build pane reads the librarian's lines as it reads the assembler's.
    static toolchain::OutputMsgQueue q{toolchain::OutputMsgPolicy::Assembler};
    return q;
}

std::optional<omf51::Bytes> readWhole(const std::string &path)
{
    std::ifstream in(platform::resolveIgnoringCase(platform::toSlashes(path)), std::ios::binary);
    if (!in)
        return std::nullopt;
    omf51::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

}  // namespace

int Pask51SetNotifyOutputMsg(platform::WindowHandle window, unsigned int message)
{
    return queue().setNotify(window, message);
}

int Pask51MakeLibrary(std::string target, const std::vector<std::string> &objects)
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
        if (!seen.insert(path).second)
            continue;
        auto bytes = readWhole(path);
        if (!bytes || bytes->size() < 4) {
            queue().queue("Cannot open file \"" + path + "\"");
            ++errors;
            continue;
        }
        pask::FileModules file = pask::modulesOf(*bytes, path);
        if (file.error) {
            queue().queue(*file.error);
            ++errors;
            continue;
        }
        queue().queue("Adding \"" + path + "\": " + std::to_string(file.modules.size()) + " module(s)");
        for (auto &m : file.modules)
            modules.push_back(std::move(m));
    }
    if (errors == 0 && modules.empty()) {
        queue().queue("No modules found");
        ++errors;
    }
    omf51::Bytes library;
    if (errors == 0) {
        library = pask::libraryBytes(modules);
        if (library.size() > pask::MaxLibraryBytes || modules.size() > 0xFFFF) {
            queue().queue("More than 65536 bytes in library : \"" + target + "\"");
            ++errors;
        } else if (!omf51::saveFile(target, library)) {
            queue().queue("Cannot create file \"" + target + "\"");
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

int Pask51GetMsg(char *buffer, unsigned int size, int &more) { return queue().get(buffer, size, more); }
