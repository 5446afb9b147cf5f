#pragma once
// The build plugged into the main IDE: the driver with a host on the
// Build pane and the error document, the frame's Build, Make Library,
// Rebuild All and Clean commands, the project build options, and the
// frame's handler of error files to show (1372). One per program, made
// before the application starts.

#include "plover51/make/build_driver.h"

#include <string>

namespace platform {
class Document;
}

namespace plover51 {

class CPLOVERApp;
class ProjectParts;
class ZIDEFrameWnd;
class ZOutputManager;

class BuildParts : public BuildHost {
public:
    BuildParts(CPLOVERApp &app, ProjectParts &projects);
    ~BuildParts() override;
    BuildParts(const BuildParts &) = delete;
    BuildParts &operator=(const BuildParts &) = delete;

    BuildDriver &driver() { return driver_; }
    bool isBuilding() const { return building_; }

    // Build (F9) and Make Library: 0 on success, else an error count or -1.
    // The debugger's output path follows a build that ran.
    int BuildActiveTarget(bool makeLibrary);
    // The hex file the last build wrote, for Build and Download; empty
    // before a build.
    std::string BuiltHexFile() const;
    void OnRebuildAll();
    void OnClean();
    // Toolchain / Target Options: after OK the family, target and tool
    // chain are set, in that order, and the SFR bar takes its file again.
    void OnToolchainTargetOptions();

    // Shows an error file (extension .err) in the error document; null when
    // it is not one or cannot be shown.
    platform::Document *OpenErrorFile(const std::string &path);

    void buildText(const std::string &text) override;
    void showErrorFile(const std::string &path) override;
    bool isFileModified(const std::string &path) override;
    bool saveFile(const std::string &path) override;
    void yield() override;

private:
    void onFrameCreated(ZIDEFrameWnd &frame);
    ZOutputManager *outputBar() const;
    void refreshSettings();

    CPLOVERApp &app_;
    ProjectParts &projects_;
    BuildDriver driver_;
    bool building_ = false;
};

// The screenshot scenes of the build.
void RegisterBuildScenes();

}  // namespace plover51
