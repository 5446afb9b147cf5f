#pragma once
// A build without a window: a project file (or a lone source) built through
// the build driver, the Build pane's lines and the message boxes written to
// a stream. The headless builder of the tests and benchmarks runs on it.

#include "platform/prompter.h"
#include "plover51/make/build_driver.h"
#include "plover51/project/project.h"

#include <cstdio>
#include <memory>
#include <string>

namespace plover51 {

class HeadlessBuild : public ProjectHost, public BuildHost, public platform::Prompter {
public:
    // out: where the Build pane's lines and the boxes' texts go; null for
    // nowhere. The builder's prompter is installed while it lives.
    HeadlessBuild(BuildSettings settings, std::FILE *out);
    ~HeadlessBuild() override;
    HeadlessBuild(const HeadlessBuild &) = delete;
    HeadlessBuild &operator=(const HeadlessBuild &) = delete;

    BuildDriver &driver() { return driver_; }

    // The project file read as it is (it is never written); null, and the
    // reason written, when it cannot be read.
    std::unique_ptr<CExecutableProject> OpenProject(const std::string &path);
    // Builds (or cleans) the project of the file: the build's error count,
    // -1 when it did not run.
    int BuildProjectFile(const std::string &path, bool makeLibrary);
    // An open project built again, as the IDE's Build does.
    int BuildProject(CExecutableProject &project, bool makeLibrary);
    int CleanProjectFile(const std::string &path);
    // A source file alone, as Build does without an active project.
    int BuildSource(const std::string &path, bool makeLibrary);

    std::string includeDirectory() const override;
    std::optional<std::string> defaultOptions(int kind) const override;

    void buildText(const std::string &text) override;
    void showErrorFile(const std::string &path) override;

    platform::Answer messageBox(const platform::MessageBoxRequest &request) override;
    bool inputBox(const std::string &prompt, const std::string &title, std::string &value) override;
    void beep(platform::IconKind icon) override;

private:
    BuildDriver driver_;
    std::FILE *out_;
    platform::Prompter *previous_;
};

}  // namespace plover51
