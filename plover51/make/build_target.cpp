/*
 * Turns a build request into a call on the driver and gives back 0, an error count or -1. An
 * active project goes to the driver as it is. Without one, the active source is saved first if the
 * user agrees, then goes to BuildSingleFile under tool chain 1, or else to BuildLoneFile, which
 * wraps it in a project that lives for that call. The output helpers read the base path that the
 * driver keeps from its last build.
 */
#include "plover51/make/build_target.h"

#include "plover51/make/build_driver.h"
#include "plover51/project/project.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/path_helpers.h"
#include "toolchain/common/file_kinds.h"

namespace plover51 {

int BuildLoneFile(BuildDriver &driver, const std::string &source, ProjectHost &projectHost, bool debugInfo,
                  bool makeLibrary)
{
    CExecutableProject project(projectHost, ChangeExtension(source, file_kinds::kProject),
                               CExecutableProject::Implicit{});
    project.OnNewDocument();
    // The project's path is the source's with another extension, so both lie in one folder and the
    // module's path is taken relative to it.
    auto module = std::make_unique<CModule>(project.GetRelativePath(source), std::string(), 0, 0, 0,
                                            static_cast<std::uint32_t>(GetFileKind(source)), 0, &project);
    if (!project.AddModule(std::move(module))) {
        FormatMessageBox(MB_ICONERROR, "Unable to add to the module list !");
        return -1;
    }
    // The new project takes the driver's default options, which must be in place before Build
    // reads them.
    project.asmOptions() = driver.settings().defaultAsmOptions;
    project.cOptions() = driver.settings().defaultCOptions;
    project.SetDebugInfo(debugInfo);
    int errors = 0;
    driver.Build(project, errors, makeLibrary);
    return errors;
}

int BuildActiveTarget(BuildDriver &driver, CExecutableProject *activeProject, const ActiveSource *activeSource,
                      ProjectHost &projectHost, bool debugInfo, bool makeLibrary)
{
    if (activeProject != nullptr) {
        // Tool chain 1 takes single assembly files only, so a project is refused before the driver
        // starts.
        if (driver.settings().toolChain == 1) {
            FormatMessageBox(MB_ICONERROR,
                             "The Plover51 v3 toolchain does not support projects or C.\r\nYou may only build single "
                             "assembly file sources with this toolchain.\r\n(see the \"Options | Toolchain Options\" "
                             "menu).");
            return -1;
        }
        int errors = 0;
        driver.Build(*activeProject, errors, makeLibrary);
        return errors;
    }
    if (activeSource == nullptr)
        return -1;
    // A modified file without a path skips this question, as it is turned away further down. The
    // answer No builds what is on disk.
    if (activeSource->modified && !activeSource->path.empty()) {
        const platform::Answer answer = FormatMessageBox(MB_YESNOCANCEL | MB_ICONQUESTION,
                                                         "Source file  \"%s\" is modified.\r\nSave file before build ?",
                                                         activeSource->path.c_str());
        // Cancel stops the build; a file that did not save (the save said
        // why) is not built from its stale copy on disk.
        if (answer == platform::Answer::Cancel)
            return -1;
        // A missing save function counts as a failed save.
        if (answer == platform::Answer::Yes && (!activeSource->save || !activeSource->save()))
            return -1;
    }
    if (activeSource->path.empty()) {
        FormatMessageBox(MB_ICONERROR, "New file. Please save file before building.\r\n");
        return -1;
    }
    if (driver.settings().toolChain == 1) {
        int errors = 0;
        driver.BuildSingleFile(activeSource->path, errors);
        return errors;
    }
    return BuildLoneFile(driver, activeSource->path, projectHost, debugInfo, makeLibrary);
}

std::string BuildOutputHex(const BuildDriver &driver)
{
    // Without the test, an empty base path would give a bare extension that looks like a file
    // name.
    return driver.outputBase().empty() ? std::string() : driver.outputBase() + file_kinds::kHex;
}

std::string BuildOutputMap(const BuildDriver &driver)
{
    return driver.outputBase().empty() ? std::string() : driver.outputBase() + file_kinds::kMap;
}

}  // namespace plover51
