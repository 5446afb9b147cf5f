/*
 * Lets tests run builds without the shell around them. The fixture creates an include folder,
 * hands the same folder and default options to the driver and to the project host, and makes
 * projects whose modules live in the scratch folder. During a build the driver calls back into the
 * recording host, whose answers a test sets beforehand and whose lists it reads afterwards.
 */
#pragma once
// A build in a scratch folder with the real toolchain: the driver's host
// records the Build pane's text and the error files it was asked to show,
// and a scripted prompter answers the message boxes.

#include "platform/prompter.h"
#include "platform/recording_router.h"
#include "plover51/make/build_driver.h"
#include "plover51/project/project.h"
#include "plover51/shell/file_kind.h"
#include "tests/support/scratch_dir.h"

#include <sys/stat.h>

#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace plover51_test {

struct RecordingBuildHost : plover51::BuildHost {
    std::string text;
    std::vector<std::string> errorFiles;
    std::vector<std::string> modified;  // files open with unsaved changes
    bool saveFails = false;
    std::vector<std::string> saved;

    void buildText(const std::string &t) override { text += t; }
    void showErrorFile(const std::string &path) override { errorFiles.push_back(path); }
    bool isFileModified(const std::string &path) override
    {
        for (const std::string &m : modified)
            if (m == path)
                return true;
        return false;
    }
    bool saveFile(const std::string &path) override
    {
        // The request is recorded even when the save is set to fail, so a test can see that it was
        // made.
        saved.push_back(path);
        return !saveFails;
    }
};

struct BuildProjectHost : plover51::ProjectHost {
    std::string include;
    std::string asmDefaults;
    std::string cDefaults;
    std::string includeDirectory() const override { return include; }
    // Kind 1 gets the assembler defaults, and any other kind gets those for C.
    std::optional<std::string> defaultOptions(int kind) const override { return kind == 1 ? asmDefaults : cDefaults; }
    platform::WindowHandle frame() const override { return 7; }
};

// Sets a file's modification time to the given second.
inline void setTime(const std::string &path, std::time_t seconds)
{
    // Both the access and the modification time are set, to whole seconds, so a test can decide
    // exactly which file is newer.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The order of the members matters: the prompter must exist before the scope that installs it, and
// the host before the driver that refers to it. Destruction runs the other way round.
struct BuildFixture {
    suite_test::ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter prompts{prompter};
    platform::RecordingRouter router;
    RecordingBuildHost host;
    BuildProjectHost projectHost;
    plover51::BuildDriver driver{host, {}};

    BuildFixture()
    {
        // Entered first, before any path is built from the scratch folder.
        scratch.enter();
        const std::string include = scratch.path().string() + "/Include";
        std::filesystem::create_directories(include);
        projectHost.include = include;
        projectHost.asmDefaults = "AsmIncludeDirectory   str \"" + include + "\"\nGenerateDebugInfo     int 1\n";
        projectHost.cDefaults =
            "CIncludeDirectory     str \"" + include + "\"\nAsmIncludeDirectory   str \"" + include + "\"\n";
        driver.settings().includeDirectory = include;
        driver.settings().defaultAsmOptions = projectHost.asmDefaults;
        driver.settings().defaultCOptions = projectHost.cDefaults;
    }

    // An executable project in the scratch folder with these modules.
    std::unique_ptr<plover51::CExecutableProject> project(const std::string &name,
                                                          std::initializer_list<const char *> modules)
    {
        auto p = std::make_unique<plover51::CExecutableProject>(projectHost);
        p->SetPathName(scratch.file(name), false);
        p->asmOptions() = projectHost.asmDefaults;
        p->cOptions() = projectHost.cDefaults;
        // The module's kind comes from its file name. The project owns the module, which gets a
        // plain pointer back to it.
        for (const char *m : modules)
            p->AddModule(std::make_unique<plover51::CModule>(m, "", 0, 0, 0, plover51::GetFileKind(m), 0, p.get()));
        return p;
    }
};

}  // namespace plover51_test
