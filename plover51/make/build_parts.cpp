#include "plover51/make/build_parts.h"

#include "platform/files.h"
#include "platform/qt/command_table.h"
#include "platform/qt/document_manager.h"
#include "platform/qt/document_template.h"
#include "plover51/make/build_target.h"
#include "plover51/make/toolchain_target_dialog.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/output/output_panes.h"
#include "plover51/project/project_parts.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/path_helpers.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/scenes.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>

#include <optional>
#include <strings.h>

namespace plover51 {

namespace {

constexpr int BuildTab = 0;

// Keeps one build at a time.
class BuildingFlag {
public:
    explicit BuildingFlag(bool &flag) : flag_(flag) { flag_ = true; }
    ~BuildingFlag() { flag_ = false; }
    BuildingFlag(const BuildingFlag &) = delete;
    BuildingFlag &operator=(const BuildingFlag &) = delete;

private:
    bool &flag_;
};

}  // namespace

BuildParts::BuildParts(CPLOVERApp &app, ProjectParts &projects)
    : app_(app), projects_(projects), driver_(*this, BuildSettings{})
{
    // The frame's enable rules hold; a command given while a build runs
    // (its events are pumped) waits for nothing and does nothing.
    CommandSlots &commandSlots = app_.hooks().commands;
    const auto unlessBuilding = [this](std::function<void()> work) {
        return [this, work = std::move(work)] {
            if (!building_)
                work();
        };
    };
    commandSlots.build = unlessBuilding([this] { BuildActiveTarget(false); });
    commandSlots.makeLibrary = unlessBuilding([this] { BuildActiveTarget(true); });
    commandSlots.rebuildAll = unlessBuilding([this] { OnRebuildAll(); });
    commandSlots.clean = unlessBuilding([this] { OnClean(); });
    commandSlots.projectCompileOptions = unlessBuilding([this] {
        if (CExecutableProject *project = projects_.ActiveProject())
            project->OnCBuildOptions();
    });
    commandSlots.projectAssemblyOptions = unlessBuilding([this] {
        if (CExecutableProject *project = projects_.ActiveProject())
            project->OnAssemblyBuildOptions();
    });
    commandSlots.runPreprocessor = [this](const std::string &path) -> std::optional<std::string> {
        refreshSettings();
        std::string output;
        if (driver_.RunPreprocessor(path, output) != 0 || output.empty())
            return std::nullopt;
        return output;
    };
    commandSlots.toolchainOptions = [this] { OnToolchainTargetOptions(); };
    app_.hooks().frameCreated = [this, previous = app_.hooks().frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        onFrameCreated(frame);
    };
}

BuildParts::~BuildParts()
{
    CommandSlots &commandSlots = app_.hooks().commands;
    for (auto *slot :
         {&commandSlots.build, &commandSlots.makeLibrary, &commandSlots.rebuildAll, &commandSlots.clean,
          &commandSlots.projectCompileOptions, &commandSlots.projectAssemblyOptions, &commandSlots.toolchainOptions})
        *slot = nullptr;
    commandSlots.runPreprocessor = nullptr;
}

void BuildParts::OnToolchainTargetOptions()
{
    CToolchainTargetDlg dialog(app_.mainFrame());
    dialog.family = GetMicrocontrollerFamily();
    dialog.target = GetTarget();
    dialog.toolChain = GetToolChain();
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetMicrocontrollerFamily(dialog.family);
    SetTarget(dialog.target);
    SetToolChain(dialog.toolChain);
    if (const auto &take = app_.hooks().debug.takeSfrFile)
        take();
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        platform::postMessage(frame->handle(), WM_UPDATE_TTY_TABS);
}

void BuildParts::refreshSettings()
{
    BuildSettings &settings = driver_.settings();
    settings.toolChain = app_.settings().toolChain;
    settings.includeDirectory = app_.settings().includeDirectory;
    settings.defaultAsmOptions = app_.defaultOptions().asmOptions;
    settings.defaultCOptions = app_.defaultOptions().cOptions;
}

ZOutputManager *BuildParts::outputBar() const
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    DockingBar *bar = frame != nullptr ? frame->bar(OutputBarId) : nullptr;
    return bar != nullptr ? bar->findChild<ZOutputManager *>() : nullptr;
}

int BuildParts::BuildActiveTarget(bool makeLibrary)
{
    if (building_)
        return -1;
    BuildingFlag flag(building_);
    // The build rewrites open files (.err, .lst, .src): no question about
    // them while it runs; the check comes once after.
    std::optional<ZIDEFrameWnd::FileCheckHold> holdFileChecks;
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        holdFileChecks.emplace(*frame);
    refreshSettings();
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        if (DockingBar *bar = frame->bar(OutputBarId))
            bar->show();
    if (ZOutputManager *bar = outputBar()) {
        bar->ActivatePane(BuildTab);
        bar->buildPane()->Clear();
    }
    ClearBuildErrorLine();

    ActiveSource source;
    ZSourceDoc *document = nullptr;
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        document = frame->GetActiveSourceDoc();
    if (document != nullptr) {
        source.path = document->path().toStdString();
        source.modified = document->isModified();
        source.save = [document] { return document->saveDocument(document->path()); };
    }
    int result = -1;
    try {
        result =
            plover51::BuildActiveTarget(driver_, projects_.ActiveProject(), document != nullptr ? &source : nullptr,
                                        projects_, IsDebugInfoEnabled(), makeLibrary);
    } catch (const std::exception &) {
        ShowOperationFailedWarning();
        return -1;
    }
    if (!driver_.outputBase().empty())
        SetDebugBasePath(driver_.outputBase());
    return result;
}

std::string BuildParts::BuiltHexFile() const { return BuildOutputHex(driver_); }

void BuildParts::OnClean()
{
    refreshSettings();
    if (CExecutableProject *project = projects_.ActiveProject()) {
        driver_.Clean(*project);
        return;
    }
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (ZSourceDoc *document = frame != nullptr ? frame->GetActiveSourceDoc() : nullptr)
        if (!document->path().isEmpty())
            driver_.CleanSingleFile(document->path().toStdString());
}

void BuildParts::OnRebuildAll()
{
    OnClean();
    BuildActiveTarget(false);
}

platform::Document *BuildParts::OpenErrorFile(const std::string &path)
{
    if (::strcasecmp(GetPathExtension(path).c_str(), ".err") != 0)
        return nullptr;
    platform::DocumentTemplate *errors = app_.documents().findTemplate(ErrorTemplateId);
    return errors != nullptr ? errors->openDocumentFile(QString::fromStdString(path), true) : nullptr;
}

void BuildParts::buildText(const std::string &text)
{
    if (ZOutputManager *bar = outputBar())
        bar->buildPane()->AppendText(text);
}

void BuildParts::showErrorFile(const std::string &path)
{
    if (ZIDEFrameWnd *frame = app_.mainFrame())
        platform::postMessage(frame->handle(), WM_SHOW_ERROR_FILE, 0, 0, std::make_shared<platform::TextPayload>(path));
}

bool BuildParts::isFileModified(const std::string &path)
{
    platform::Document *document = nullptr;
    return FindOpenDocument(app_.documents(), QString::fromStdString(path), document) && document->isModified();
}

bool BuildParts::saveFile(const std::string &path)
{
    platform::Document *document = nullptr;
    if (!FindOpenDocument(app_.documents(), QString::fromStdString(path), document))
        return true;
    return document->saveDocument(document->path());
}

void BuildParts::yield()
{
    // The window repaints and the Build pane shows each module's lines;
    // the user's input waits until the build is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BuildParts::onFrameCreated(ZIDEFrameWnd &frame)
{
    frame.dispatcher().setHandler(WM_SHOW_ERROR_FILE, [this](const platform::Message &m) {
        if (const std::string *path = messageText(m))
            OpenErrorFile(*path);
        return std::intptr_t(0);
    });
}

void RegisterBuildScenes()
{
    RegisterScene(QStringLiteral("toolchain-target"), [](CPLOVERApp &app) {
        auto *dialog = new CToolchainTargetDlg(app.mainFrame());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->toolChain = GetToolChain();
        dialog->target = GetTarget();
        dialog->show();
    });
    // A lone source built for real: the Build pane after the build.
    RegisterScene(QStringLiteral("build-lone-file"), [](CPLOVERApp &app) {
        ZIDEFrameWnd *frame = app.mainFrame();
        const std::string source = app.settings().workDirectory + "/blink.asm";
        const std::string text = "; Counts for ever.\r\nBLINK\tSEGMENT CODE\r\n\tRSEG BLINK\r\n"
                                 "LOOP:\tINC A\r\nWAIT:\tDJNZ R7,WAIT\r\n\tSJMP LOOP\r\n\tEND\r\n";
        if (platform::saveFile(source, text) != platform::FileError::None)
            return;
        app.documents().openDocumentFile(QString::fromStdString(source));
        frame->commands().execute(cmd::Build);
        frame->resizeDocks({frame->bar(OutputBarId)}, {200}, Qt::Vertical);
    });
}

}  // namespace plover51
