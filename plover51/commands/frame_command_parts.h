#pragma once
// The frame's commands plugged into the main IDE: each command of the menus
// gets its enable rule (command_rules.h) over the IDE's present state, the
// shell's own commands their work, and the commands of later parts run
// their slot (CommandSlots in ide_hooks.h) and stay disabled while it is
// empty. One per program, made before the application starts.

#include "plover51/shell/command_rules.h"

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace plover51 {

class CPLOVERApp;
class ProjectParts;
class ZIDEFrameWnd;

class FrameCommandParts {
public:
    FrameCommandParts(CPLOVERApp &app, ProjectParts &projects);
    ~FrameCommandParts();
    FrameCommandParts(const FrameCommandParts &) = delete;
    FrameCommandParts &operator=(const FrameCommandParts &) = delete;

    // What the rules look at, as the IDE stands.
    IdeState CurrentIdeState() const;

    void OnNewProject();
    void OnOpenProject();
    void OnCloseAllProjects();
    void OnSaveAll();
    void OnRunPreprocessor();
    // Single-file build options: kind 1 assembler, 2 C compiler.
    void OnSingleFileOptions(int kind);
    void OnEditorOptions();
    // Every open source takes its editor settings again.
    void ApplyEditorOptions();
    void OnSkipExternalCode();
    void OnWorkDirectory();
    void OnCloseAllWindows();
    void OnWindowNew();

    // Printing of the active source view.
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    QPrinter &printer();

private:
    void onFrameCreated(ZIDEFrameWnd &frame);
    // Asks to save the file before the preprocessor reads it.
    void saveBeforeRun(const QString &path);

    CPLOVERApp &app_;
    ProjectParts &projects_;
    std::unique_ptr<QPrinter> printer_;
};

// The screenshot scenes of the option, customize and print dialogs.
void RegisterCommandScenes();

}  // namespace plover51
