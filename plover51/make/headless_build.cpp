/*
 * Runs builds without a window by acting as the driver's host, the projects' host and the prompter
 * of message boxes at once. OpenProject loads a project from disk and BuildActiveTarget builds it,
 * as it does a lone source; the texts of the build and of the boxes go to one stream. The prompter
 * is replaced for the object's lifetime, so nested objects must be destroyed in reverse order for
 * the right one to come back.
 */
#include "plover51/make/headless_build.h"

#include "platform/files.h"
#include "plover51/make/build_target.h"
#include "plover51/project/project_file.h"
#include "plover51/shell/option_access.h"

namespace plover51 {

HeadlessBuild::HeadlessBuild(BuildSettings settings, std::FILE *out)
    : driver_(*this, std::move(settings)), out_(out), previous_(platform::installPrompter(this))
{
}

HeadlessBuild::~HeadlessBuild() { platform::installPrompter(previous_); }

std::unique_ptr<CExecutableProject> HeadlessBuild::OpenProject(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, MaxProjectFileBytes);
    auto project = std::make_unique<CExecutableProject>(*this);
    // The pointer refers to the bytes held by file, which outlives the Load call, and is used only
    // after the read is known to have worked.
    const auto *data = reinterpret_cast<const std::uint8_t *>(file.bytes.data());
    if (!file.ok()) {
        buildText(path + ": " + platform::fileErrorText(file.error) + "\n");
        return nullptr;
    }
    if (!project->Load({data, file.bytes.size()})) {
        buildText(path + ": not a project file\n");
        return nullptr;
    }
    project->SetPathName(path, false);
    project->ResetModuleKinds();
    return project;
}

int HeadlessBuild::BuildProjectFile(const std::string &path, bool makeLibrary)
{
    const std::unique_ptr<CExecutableProject> project = OpenProject(path);
    if (project == nullptr)
        return -1;
    return BuildProject(*project, makeLibrary);
}

int HeadlessBuild::BuildProject(CExecutableProject &project, bool makeLibrary)
{
    // The false for debug info has no effect here, since BuildActiveTarget uses that argument only
    // for a lone source.
    return BuildActiveTarget(driver_, &project, nullptr, *this, false, makeLibrary);
}

int HeadlessBuild::CleanProjectFile(const std::string &path)
{
    const std::unique_ptr<CExecutableProject> project = OpenProject(path);
    if (project == nullptr)
        return -1;
    driver_.Clean(*project);
    return 0;
}

int HeadlessBuild::BuildSource(const std::string &path, bool makeLibrary)
{
    // A lone source has no project to hold the debug setting, so it comes from the default
    // assembler options.
    int debugInfo = 0;
    GetIntOption(driver_.settings().defaultAsmOptions, "GenerateDebugInfo", debugInfo);
    // Marked as not modified, so BuildActiveTarget neither asks about saving nor reaches the null
    // save function.
    const ActiveSource source{path, false, nullptr};
    return BuildActiveTarget(driver_, nullptr, &source, *this, debugInfo != 0, makeLibrary);
}

std::string HeadlessBuild::includeDirectory() const { return driver_.settings().includeDirectory; }

std::optional<std::string> HeadlessBuild::defaultOptions(int kind) const
{
    // Kind 1 gets the assembler options and any other kind the C options; the result is never
    // empty of a value.
    return kind == 1 ? driver_.settings().defaultAsmOptions : driver_.settings().defaultCOptions;
}

void HeadlessBuild::buildText(const std::string &text)
{
    if (out_ != nullptr)
        std::fputs(text.c_str(), out_);
}

void HeadlessBuild::showErrorFile(const std::string &path)
{
    if (out_ == nullptr)
        return;
    std::fprintf(out_, "Error file %s:\n", path.c_str());
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    if (file.ok())
        std::fputs(file.bytes.c_str(), out_);
}

platform::Answer HeadlessBuild::messageBox(const platform::MessageBoxRequest &request)
{
    // Nobody is there to answer, so the text is written out and the reply is the one closeAnswer
    // gives for the box's buttons.
    buildText(request.caption + ": " + request.text + "\n");
    return platform::closeAnswer(request.buttons);
}

// Answers as if cancelled and leaves the value untouched.
bool HeadlessBuild::inputBox(const std::string &, const std::string &, std::string &) { return false; }

void HeadlessBuild::beep(platform::IconKind) {}

}  // namespace plover51
