/*
 * Runs the assembler as one of the program's jobs: Start passes on the path and the file choices,
 * Step calls advance the run, and its lines land in the program's output list.
 */
#include "petrel/shell/qt/assembler_plugin.h"

#include "petrel/shell/qt/petrel_app.h"

namespace petrel {

void AssemblerPlugin::Output::Clear() { app_.Output().Clear(); }

void AssemblerPlugin::Output::AddLine(std::string_view line) { app_.Output().AddLine(line); }

AssemblerPlugin::AssemblerPlugin(CPetrelApp &app) : app_(app), output_(app), assembler_(app.Simulator(), output_) {}

AssemblerPlugin::~AssemblerPlugin()
{
    // Another assembler may have been set since, so the pointer is cleared only while it is still
    // this one.
    if (app_.Assembler() == this)
        app_.SetAssembler(nullptr);
}

void AssemblerPlugin::Start(const std::string &path)
{
    const Settings &settings = app_.GetSettings();
    assembler_.Start(path, {settings.generateListFile, settings.generateHexFile, settings.generateSymFile});
}

void AssemblerPlugin::Step()
{
    // The run's end changes the code and the symbols the views show.
    if (!assembler_.Step())
        app_.RefreshAllViews();
}

void AssemblerPlugin::Finish() { assembler_.Finish(); }

}  // namespace petrel
