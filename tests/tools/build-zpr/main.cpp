// Builds a project file, or a lone source, through the main IDE's build
// driver without a window, and prints what the Build pane and the message
// boxes would show.
//
//   build-zpr [-g] [--library] [--clean] [--older] [-I DIR] FILE
//
// FILE is a project (.zpr) or a source (.asm, .src, .c). -g debug
// information for a lone source, --library Make Library instead of a link,
// --clean the project's Clean, --older the older tool chain, -I the Include
// folder (the start-up sources, system includes). Exit 0 when the build
// found no errors.
#include "interfaces/optboxutil/property_string.h"
#include "plover51/make/headless_build.h"
#include "plover51/shell/option_access.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: build-zpr [-g] [--library] [--clean] [--older] [-I DIR] FILE\n");
    return 2;
}

std::string absolute(const std::string &path) { return std::filesystem::absolute(path).lexically_normal().string(); }

}  // namespace

int main(int argc, char **argv)
{
    bool debug = false, library = false, clean = false;
    plover51::BuildSettings settings;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string option = argv[i];
        if (option == "-g")
            debug = true;
        else if (option == "--library")
            library = true;
        else if (option == "--clean")
            clean = true;
        else if (option == "--older")
            settings.toolChain = 1;
        else if (option == "-I" && i + 1 < argc)
            settings.includeDirectory = absolute(argv[++i]);
        else
            return usage();
    }
    if (i + 1 != argc)
        return usage();
    const std::string file = absolute(argv[i]);

    // The strings of builds without a project: the include folder and the
    // debug switch; every other key keeps the tools' own default.
    for (std::string *options : {&settings.defaultAsmOptions, &settings.defaultCOptions}) {
        _ModifyStrProperty(*options, "AsmIncludeDirectory", settings.includeDirectory);
        _ModifyIntProperty(*options, "GenerateDebugInfo", debug ? 1 : 0);
    }
    _ModifyStrProperty(settings.defaultCOptions, "CIncludeDirectory", settings.includeDirectory);

    plover51::HeadlessBuild build(settings, stdout);
    const bool project = file.size() > 4 && ::strcasecmp(file.c_str() + file.size() - 4, ".zpr") == 0;
    int errors = 0;
    if (project)
        errors = clean ? build.CleanProjectFile(file) : build.BuildProjectFile(file, library);
    else if (clean)
        build.driver().CleanSingleFile(file);
    else
        errors = build.BuildSource(file, library);
    return errors == 0 ? 0 : 1;
}
