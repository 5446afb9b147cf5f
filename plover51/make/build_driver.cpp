/*
 * Builds, links and cleans projects and single files, and decides what can be left alone. A
 * project build compiles its modules in order, stops at the first one with errors, and otherwise
 * goes on to link or make a library. A file is made again when its times say so or when the
 * recorded description of the step that made it no longer matches. During a project build file
 * stamps are cached, so a step that writes files has to call filesWritten before stamps are read
 * again. Functions return whether a step ran; the outcome itself is in errors.
 */
#include "plover51/make/build_driver.h"

#include "interfaces/cembra/cembra.h"
#include "interfaces/paskomf51/paskomf51.h"
#include "interfaces/trellissetup/trellissetup.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/prompter.h"
#include "plover51/project/project.h"
#include "plover51/shell/default_options.h"
#include "plover51/shell/directory_stack.h"
#include "plover51/shell/file_helpers.h"
#include "plover51/shell/file_kind.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/option_access.h"
#include "plover51/shell/path_helpers.h"
#include "toolchain/common/error_codes.h"
#include "toolchain/common/file_kinds.h"
#include "toolchain/mendle/mendle.h"
#include "toolchain/tovan51v2/tovan51v2.h"
#include "toolchain/trellis51/trellis51.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plover51 {

namespace {

constexpr unsigned OutputQueuedMessage = 1328;

// Last-modification time in whole seconds; none for a missing file.
std::optional<std::time_t> fileTime(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_mtime;
}

// True for a folder as well, since only the stat call has to succeed.
bool exists(const std::string &path) { return fileTime(path).has_value(); }

std::string currentFolder()
{
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string(".");
}

// Makes the folder current; the system error box when it cannot be.
bool enterFolder(const std::string &folder)
{
    // An empty folder stands for the current one, as for a path without a directory part.
    if (::chdir(folder.empty() ? "." : folder.c_str()) == 0)
        return true;
    FormatSystemErrorBox(MB_ICONERROR, errno);
    return false;
}

void plainBeep() { platform::beep(platform::IconKind::None); }

// The start-up source of a C project, by the XDATA switch.
const char *startupSourceName(int useXdata) { return useXdata != 0 ? "c0.src" : "ci0.src"; }
const char *startupObjectName(int useXdata) { return useXdata != 0 ? "c51.obj" : "ci51.obj"; }

std::string objectOf(const std::string &path) { return ChangeExtension(path, file_kinds::kObject); }

// The module's full path, joined without asking the file system: a build
// with nothing to do spends its time on such calls.
std::string modulePath(const CModule &module)
{
    // A module without a project has no folder to be joined to, so its file name is used as it
    // stands.
    if (module.project() == nullptr)
        return module.GetFileName();
    return JoinPath(PathDirectoryPart(module.project()->path()), module.GetFileName());
}

}  // namespace

// --- The steps ------------------------------------------------------------------

bool BuildDriver::CompileFile(CExecutableProject *project, const std::string &path, int &errors)
{
    // A true result means only that the step was carried through. A toolchain that cannot build
    // also returns true, with the reason in errors, so callers have to look at both.
    errors = 0;
    if (settings_.toolChain != 0) {
        errors = ToolChainCannotBuild;
        return true;
    }
    return CompileFileV4(project, path, errors);
}

// Collects the assembler's options from the project or, without one, from the defaults. Both
// assemble and compileStep read them here, so what is recorded for an object is what it was
// assembled with. An option added to the run has to be added to the text in compileStep too, or
// changing it would not cause a rebuild.
BuildDriver::AssemblerRun BuildDriver::assemblerRun(const CExecutableProject *project, bool fromCompiler) const
{
    const std::string &options = project != nullptr ? project->asmOptions() : settings_.defaultAsmOptions;
    AssemblerRun run;
    GetStrOption(options, "AsmIncludeDirectory", run.include);
    run.include = WithTrailingSeparator(run.include);
    if (project != nullptr) {
        run.debug = project->IsDebugInfoEnabled();
    } else {
        int on = 0;
        // Without a project, assembly that came out of the compiler follows the debug switch of
        // the C defaults, not that of the assembler defaults.
        GetIntOption(fromCompiler ? settings_.defaultCOptions : settings_.defaultAsmOptions, "GenerateDebugInfo", on);
        run.debug = on != 0;
    }
    int listFile = 0, symbolList = 0;
    GetIntOption(options, "GenerateListFile", listFile);
    GetIntOption(options, "GenerateSymbolList", symbolList);
    // The two switches are packed as bits: list file alone is 1, symbol list alone is 2, both
    // together are 3.
    run.files = (listFile != 0 ? 1u : 0u) + (symbolList != 0 ? 2u : 0u);
    return run;
}

// Shared by CompileFileV4 and compileStep, for the same reason as assemblerRun.
BuildDriver::CompilerRun BuildDriver::compilerRun(const CExecutableProject *project) const
{
    const std::string &options = project != nullptr ? project->cOptions() : settings_.defaultCOptions;
    CompilerRun run;
    GetStrOption(options, "CIncludeDirectory", run.include);
    run.include = WithTrailingSeparator(run.include);
    GetIntOption(options, "UseXDATA", run.useXdata);
    GetHexOption(options, "StackBase", run.stackBase);
    return run;
}

// Runs the assembler on one source. The debug and file switches are set through separate calls, so
// they have to be made before the run starts. The flag fromCompiler picks the debug default and is
// also passed on, inverted, as the last argument of the run.
void BuildDriver::assemble(CExecutableProject *project, const std::string &source, bool fromCompiler, int &errors)
{
    Tovan51SetNotifyOutputMsg(platform::NoWindow, OutputQueuedMessage);
    const AssemblerRun run = assemblerRun(project, fromCompiler);
    host_.buildText("Assembling  ");
    host_.buildText(GetPathFileName(source) + "\n");
    Tovan51GenerateDebugInfo(run.debug ? 1 : 0);
    Tovan51GenerateFiles(run.files);
    errors = Tovan51PreprocessAndAssembleAll({source}, run.include, fromCompiler ? 0 : 1);
    // A run that could not write its error file says why only in its
    // status text: the Build pane shows it.
    std::string status;
    if (errors != 0 && !StampOf(ChangeExtension(source, file_kinds::kError)).exists && Tovan51GetMsg(status) == 0 &&
        !status.empty())
        host_.buildText(status.back() == '\n' ? status : status + "\n");
    Tovan51FlushGlobalData();
}

bool BuildDriver::CompileFileV4(CExecutableProject *project, const std::string &path, int &errors)
{
    errors = 0;
    const std::string errorFile = ChangeExtension(path, file_kinds::kError);
    // Assembly takes one step and C takes two. Any other kind of file is left alone and reported
    // as done with no errors.
    switch (GetFileKind(path)) {
    case AssemblyFileKind: assemble(project, path, false, errors); break;
    case CFileKind: {
        const CompilerRun run = compilerRun(project);
        host_.buildText("Compiling   " + GetPathFileName(path) + "\n");
        errors = Compile020202(path, run.include, run.useXdata, run.stackBase);
        // The assembler is not started after a failed compile: its input would be missing or left
        // from an earlier run.
        if (errors != 0) {
            host_.showErrorFile(errorFile);
            return true;
        }
        // The compiler's output differs from path only in its extension, so an assembler error
        // file has the name already in errorFile, and the check after the switch serves both kinds
        // of source.
        assemble(project, ChangeExtension(path, file_kinds::kCompilerOutput), true, errors);
        break;
    }
    default: return true;
    }
    // Without an error file the Build pane already tells why.
    if (errors != 0 && StampOf(errorFile).exists)
        host_.showErrorFile(errorFile);
    return true;
}

// Links the project, or makes a library of it, unless the hex file is up to date. The output names
// are set first, so they are known even when the toolchain is refused or there is nothing to do. A
// library is made on every call: it has no up-to-date test and no record.
bool BuildDriver::MakeProject(CExecutableProject &project, int &errors, bool makeLibrary)
{
    errors = 0;
    outputHexPath_ = ChangeExtension(project.path(), file_kinds::kHex);
    outputBase_ = StripDotSuffix(outputHexPath_);
    if (settings_.toolChain != 0) {
        errors = ToolChainCannotBuild;
        return true;
    }
    // The step is described before the link and recorded after it, so the record speaks of the
    // objects as they were when the link began.
    const std::string step = linkStep(project);
    if (!makeLibrary && !NeedsLink(project) && madeWith(outputHexPath_, step)) {
        host_.buildText(outputHexPath_ + " is up to date\n");
        return true;
    }
    // The link changes folders and writes files.
    pass_.reset();
    if (!makeLibrary)
        errorFileBeforeLink_ = StampOf(ChangeExtension(project.path(), file_kinds::kError));
    const bool ran = LinkProject(&project, errors, makeLibrary);
    // The record needs the stamp of the hex file just written, hence filesWritten first. A failed
    // link is passed on as not made, which drops the old record.
    if (!makeLibrary) {
        filesWritten();
        record(outputHexPath_, step, ran && errors == 0);
    }
    return ran;
}

// Decides by file times alone; whether the options or the objects' exact stamps changed is left to
// madeWith. The early return for other projects also makes the cast below valid.
bool BuildDriver::NeedsLink(const CProject &project) const
{
    if (!project.IsExecutable())
        return false;
    const auto &executable = static_cast<const CExecutableProject &>(project);
    const FileStamp hex = stamp(ChangeExtension(project.path(), file_kinds::kHex));
    if (!hex.exists)
        return true;
    // With debug information the map belongs to the hex file, so a missing map or one older than
    // the hex asks for a new link.
    if (settings_.toolChain == 0 && executable.IsDebugInfoEnabled()) {
        const FileStamp map = stamp(ChangeExtension(project.path(), file_kinds::kMap));
        if (!map.exists || map.seconds < hex.seconds)
            return true;
    }
    for (const auto &module : project.modules()) {
        if (!module->IsBuildable() || module->language() == ObjectFileKind)
            continue;
        if (settings_.toolChain != 0)
            return true;
        // Times are compared in whole seconds and a tie counts as up to date: with a hex at 100,
        // an object at 100 passes and one at 101 causes a link.
        const FileStamp object = stamp(objectOf(modulePath(*module)));
        if (!object.exists || object.seconds > hex.seconds)
            return true;
    }
    return false;
}

// Gathers the objects, start-up code first and then the modules in project order, and hands them
// to the linker or the librarian. A missing project is the one case that returns false. The
// start-up code and the start addresses concern linking only and are skipped for a library.
bool BuildDriver::LinkProject(CExecutableProject *project, int &errors, bool makeLibrary)
{
    if (project == nullptr)
        return false;
    errors = 0;
    // This starting value has to stay the same as the one in linkStep, or the recorded step would
    // describe another link than the one made here.
    int useXdata = 1;
    GetIntOption(project->cOptions(), "UseXDATA", useXdata);
    std::vector<std::string> objects;
    std::vector<std::uint32_t> starts;
    bool ownStartup = false;
    if (makeLibrary) {
        Pask51SetNotifyOutputMsg(platform::NoWindow, 0);
    } else {
        Melk51SetNotifyOutputMsg(platform::NoWindow, 0);
        const std::string &options = project->implicit() ? settings_.defaultAsmOptions : project->asmOptions();
        std::string asmInclude;
        GetStrOption(options, "AsmIncludeDirectory", asmInclude);
        if ((project->GetLanguageFlags() & 1) != 0) {
            objects.push_back(WithTrailingSeparator(settings_.includeDirectory) + startupObjectName(useXdata));
            // BuildSingleFile may change the current folder. The push and the later PopDirectory
            // enclose it, so that the object names of the modules, passed on as stored in the
            // project, are still looked up from the folder the link started in.
            PushDirectory();
            const std::string name = startupSourceName(useXdata);
            std::string source;
            for (const auto &module : project->modules())
                if (module->IsBuildable() && SameNoCase(GetPathFileName(module->GetFileName()), name))
                    ownStartup = true;
            // A project that has the start-up source among its modules uses the copy in the
            // project folder; any other takes the one in the assembler's include folder.
            source =
                ownStartup ? project->GetProjectDirectory() + "/" + name : WithTrailingSeparator(asmInclude) + name;
            // Neither a missing start-up source nor one that fails to build ends the link. The
            // user is told, and linking goes on without that object.
            if (!exists(source)) {
                FormatMessageBox(MB_ICONEXCLAMATION, "Unable to locate startup file %s in\r\n\t%s, or\r\n\t%s",
                                 name.c_str(), project->GetProjectDirectory().c_str(), asmInclude.c_str());
            } else {
                // BuildSingleFile returns true for a source that was compiled with errors, so the
                // error count is tested as well as the result.
                int startupErrors = 0;
                if (objectOutOfDate(nullptr, source) &&
                    (!BuildSingleFile(source, startupErrors) || startupErrors != 0))
                    FormatMessageBox(MB_ICONEXCLAMATION, "Unable to compile startup file %s", source.c_str());
                else
                    objects.push_back(objectOf(source));
            }
            PopDirectory();
        }
        // The linker's defaults come first and a set option replaces its own entry only. Resizing
        // to five makes each index below valid even if fewer defaults were given. The order of the
        // keys is the order of the addresses, so the two may not be changed separately.
        Melk51GetDefaultMap(starts);
        starts.resize(5, 0);
        const char *keys[] = {"Code", "Xdata", "Data", "Idata", "Bit"};
        for (std::size_t i = 0; i < 5; ++i) {
            int value = 0;
            if (GetHexOption(options, keys[i], value))
                starts[i] = static_cast<std::uint32_t>(value);
        }
    }
    for (const auto &module : project->modules()) {
        if (!module->IsBuildable())
            continue;
        // A module that is itself an object file goes in under its own name; any other stands for
        // the object built from it.
        const std::string object =
            module->language() == ObjectFileKind ? module->GetFileName() : objectOf(module->GetFileName());
        // The project's own start-up object is already in the list, so its module must not add it
        // a second time. Both names are left out whichever is in use: with XDATA off and ci0.src
        // among the modules, a c0.src module is skipped too.
        const std::string objectName = GetPathFileName(object);
        if (ownStartup && (SameNoCase(objectName, "c0.obj") || SameNoCase(objectName, "ci0.obj")))
            continue;
        objects.push_back(object);
    }
    const std::string target = ChangeExtension(project->path(), makeLibrary ? file_kinds::kLibrary : file_kinds::kHex);
    if (!makeLibrary)
        Melk51SetStartAddresses(starts);
    for (std::size_t i = 0; i < objects.size(); ++i)
        host_.buildText((i == 0 ? "Linking     " : "            ") + GetPathFileName(objects[i]) + "\n");
    host_.buildText("         -> " + GetPathFileName(target) + "\n");
    if (makeLibrary) {
        // The librarian returns 0 for failure, the reverse of the linker's error count, so the
        // result is turned into one error or none.
        errors = Pask51MakeLibrary(target, objects) == 0 ? 1 : 0;
    } else {
        const bool debug = project->IsDebugInfoEnabled();
        // A link without debug information writes no map: one left by an
        // earlier link would give the debugger lines of another program.
        if (!debug)
            ::unlink(ChangeExtension(target, file_kinds::kMap).c_str());
        Melk51GenerateDebugInfo(debug ? 1 : 0);
        errors = Melk51Link(target, objects);
    }
    return true;
}

// Preprocesses one source and copies the results from the preprocessor's fixed file names to names
// of their own: main.c gives main.xc, and main.asm gives main.xas. The result is 0 only when the
// preprocessor succeeded and both copies could be written or had nothing to copy.
int BuildDriver::RunPreprocessor(const std::string &source, std::string &outputName)
{
    const std::string extension = GetPathExtension(source);
    struct Copy {
        const char *source;
        const char *copy;
        const char *language;
    };
    static constexpr Copy Copies[] = {
        {".asm", ".xas", "ASM"}, {".src", ".xsr", "ASM"}, {".inc", ".xin", "ASM"},
        {".c", ".xc", "C"},      {".h", ".xh", "C"},
    };
    const Copy *copy = nullptr;
    for (const Copy &c : Copies)
        if (SameNoCase(extension, c.source))
            copy = &c;
    // An extension that is not in the table is treated as C and gets the general extension for
    // expanded sources.
    const char *outputExtension = copy != nullptr ? copy->copy : file_kinds::kExpandedSource;
    std::string language = copy != nullptr ? copy->language : "C";
    std::string folder = WithTrailingSeparator(settings_.includeDirectory);
    outputName = ChangeExtension(source, outputExtension);
    std::string sourceText = source;
    const int result = mendle(sourceText.data(), language.data(), folder.data(), 1);
    // Copies that cannot be written whole say so; where the preprocessor
    // wrote nothing, no older copy is left to pass for this run's.
    std::string failures = result == toolchain::ERR_CREATE_FILE ? mendleOutputFailures() : std::string();
    const std::string errors = std::string("mendle") + file_kinds::kError;
    // The expanded source is named after the input, while the error file gets one fixed name in
    // the current folder and so is replaced by the next run.
    for (const auto &[from, to] : {std::pair<std::string, std::string>(file_kinds::kPreprocessorExpandedSource, outputName),
                                   std::pair<std::string, std::string>(file_kinds::kPreprocessorErrorFile, errors)}) {
        const platform::FileRead file = platform::readWholeFile(from, platform::kMaxTextFileBytes);
        if (!file.ok())
            platform::removeOlderOutput(to);
        else if (std::string failure = platform::writeOutputFile(to, file.bytes); !failure.empty())
            failures += (failures.empty() ? "" : "\r\n") + failure;
    }
    // A failed copy counts as a failure even when preprocessing went well: a result of 0 becomes
    // 1, while a nonzero result is kept. The error file is not shown in this case, as it may be
    // the very file that could not be written.
    if (!failures.empty()) {
        FormatMessageBox(MB_ICONERROR, "The preprocessor's output cannot be written:\r\n%s", failures.c_str());
        return result != 0 ? result : 1;
    }
    if (result != 0)
        host_.showErrorFile(errors);
    return result;
}

// --- Project and single-file builds ---------------------------------------------------

IncludeScan BuildDriver::ScanIncludes(const std::string &source) const
{
    // The current folder is asked for afresh here, whereas NeedsBuild takes the one remembered for
    // the pass.
    return plover51::ScanIncludes(source, {settings_.includeDirectory, currentFolder(), settings_.toolChain});
}

// Within a pass each path is looked up once and then answered from memory, which saves time on
// headers shared by many modules. A missing file is remembered as missing too, so a file created
// later stays unseen until filesWritten clears the memory.
FileStamp BuildDriver::stamp(const std::string &path) const
{
    if (!pass_)
        return StampOf(path);
    const auto [at, added] = pass_->stamps.try_emplace(path);
    if (added)
        at->second = StampOf(path);
    return at->second;
}

std::string BuildDriver::scanFolder() const
{
    if (!pass_)
        return currentFolder();
    // An empty string means the folder has not been asked for yet in this pass.
    if (pass_->folder.empty())
        pass_->folder = currentFolder();
    return pass_->folder;
}

void BuildDriver::filesWritten()
{
    // Empties the remembered stamps and folder but leaves the pass running, so later lookups are
    // collected again. Resetting pass_ would instead end the caching.
    if (pass_)
        *pass_ = {};
}

// Compares the object with its source and then with the files the source includes. Equal seconds
// count as up to date: with an object at 100, an include at 100 passes and one at 101 asks for a
// build. A missing include also asks for one, so that the compiler gets to report it.
bool BuildDriver::NeedsBuild(const std::string &source) const
{
    if (settings_.toolChain != 0)
        return true;
    const FileStamp sourceStamp = stamp(source);
    const FileStamp objectStamp = stamp(objectOf(source));
    if (!sourceStamp.exists || !objectStamp.exists || objectStamp.seconds < sourceStamp.seconds)
        return true;
    // The includes are looked at only after source and object have passed. Their stamps come
    // through stamp, so they share the memory of the pass.
    const IncludeScanSettings scan{settings_.includeDirectory, scanFolder(), settings_.toolChain};
    const auto stampOf = [this](const std::string &path) { return stamp(path); };
    for (const IncludeScanCache::Include &include : scans_.includes(source, sourceStamp, scan, stampOf))
        if (!include.stamp.exists || include.stamp.seconds > objectStamp.seconds)
            return true;
    return false;
}

// Writes down what decides an object's content besides its sources. With the include folder /inc/,
// debug on and both extra files, the assembler part is "assemble", "/inc/" and "1 3" on three
// lines. A C file lists the compiler's part and then the assembler's, because a change to either
// makes its object stale.
std::string BuildDriver::compileStep(const CExecutableProject *project, const std::string &source) const
{
    const auto assembler = [](const AssemblerRun &run) {
        return "assemble\n" + run.include + "\n" + std::to_string(run.debug) + " " + std::to_string(run.files) +
            "\n";
    };
    switch (GetFileKind(source)) {
    case AssemblyFileKind: return assembler(assemblerRun(project, false));
    case CFileKind: {
        const CompilerRun run = compilerRun(project);
        return "compile\n" + run.include + "\n" + std::to_string(run.useXdata) + " " + std::to_string(run.stackBase) +
            "\n" + assembler(assemblerRun(project, true));
    }
    default: return {};
    }
}

// Describes a link by its options, start addresses and modules in order, so that adding, removing
// or reordering modules also causes a new link. The options are chosen as in LinkProject, and the
// two have to stay in step.
std::string BuildDriver::linkStep(const CExecutableProject &project) const
{
    const std::string &options = project.implicit() ? settings_.defaultAsmOptions : project.asmOptions();
    std::string asmInclude;
    GetStrOption(options, "AsmIncludeDirectory", asmInclude);
    int useXdata = 1;
    GetIntOption(project.cOptions(), "UseXDATA", useXdata);
    std::string step = "link\n" + std::to_string(project.IsDebugInfoEnabled()) + " " + std::to_string(useXdata) +
        "\n" + settings_.includeDirectory + "\n" + asmInclude + "\n";
    // An unset address is written as a dash to keep it apart from one set to 0. With Code at hex
    // 8000 and the others unset, the line reads "32768 - - - -".
    for (const char *key : {"Code", "Xdata", "Data", "Idata", "Bit"}) {
        int value = 0;
        step += GetHexOption(options, key, value) ? std::to_string(value) + " " : std::string("- ");
    }
    step += "\n";
    // The objects the build makes, as they are: one made again since the
    // link, if only within the same second, is linked again.
    for (const auto &module : project.modules()) {
        if (!module->IsBuildable())
            continue;
        step += module->GetFileName();
        if (module->language() != ObjectFileKind) {
            const FileStamp object = stamp(objectOf(modulePath(*module)));
            step += " " + std::to_string(object.seconds) + "." + std::to_string(object.nanoseconds) + " " +
                std::to_string(object.size) + " " + std::to_string(object.inode);
        }
        step += "\n";
    }
    return step;
}

// Without open records there is nothing to compare, so the answer is yes and the file times alone
// decide.
bool BuildDriver::madeWith(const std::string &output, const std::string &step) const
{
    return !records_ || records_->Matches(output, stamp(output), StepSignature(step));
}

// Call this after filesWritten, or the stamp stored would be the one from before the output was
// made. A failed step drops its record, so what is left of an old output cannot pass for current
// in the next build.
void BuildDriver::record(const std::string &output, const std::string &step, bool made)
{
    if (!records_)
        return;
    if (made)
        records_->Record(output, stamp(output), StepSignature(step));
    else
        records_->Forget(output);
}

// The times are checked first; the step's text is put together only if they find nothing to do. A
// null project means the default options, as in a single-file build.
bool BuildDriver::objectOutOfDate(const CExecutableProject *project, const std::string &source) const
{
    return NeedsBuild(source) || !madeWith(objectOf(source), compileStep(project, source));
}

// True only when a compile was run. An up-to-date module and one that needs no compiling both give
// false with errors at 0, so false is not a failure here.
bool BuildDriver::BuildModule(CModule &module, int &errors)
{
    errors = 0;
    if (!module.IsBuildable() || module.language() == ObjectFileKind)
        return false;
    const std::string path = modulePath(module);
    auto *project = static_cast<CExecutableProject *>(module.project());
    if (objectOutOfDate(project, path)) {
        // The order matters: compile, forget the old stamps, then record the new object's stamp.
        const bool ran = CompileFile(project, path, errors);
        filesWritten();
        record(objectOf(path), compileStep(project, path), ran && errors == 0);
        return ran;
    }
    host_.buildText(module.GetFileName() + " is up to date\n");
    return false;
}

// Saves modified modules, compiles what is out of date and links. False with errors at -1 means
// the build never started, for want of modules, a folder or the user's consent; true means it ran
// to its report, with or without errors.
bool BuildDriver::Build(CExecutableProject &project, int &errors, bool makeLibrary)
{
    errors = 0;
    if (project.GetLanguageFlags() == 0) {
        FormatMessageBox(MB_ICONERROR, "No module(s) to build");
        errors = -1;
        return false;
    }
    if (!enterFolder(project.GetProjectDirectory())) {
        errors = -1;
        return false;
    }
    if (const std::string modified = project.ModifiedModuleNames(); !modified.empty()) {
        // Answering No goes on with the build from the copies on disk.
        const platform::Answer answer = FormatMessageBox(
            MB_YESNOCANCEL | MB_ICONEXCLAMATION,
            "The following modules are modified\r\n\r\n%s\r\n\r\nWould you like to save them ?\r\n", modified.c_str());
        if (answer == platform::Answer::Cancel) {
            errors = -1;
            return false;
        }
        // Modules whose changes could not be saved (each save said why)
        // are not built from their stale copies: the build stops.
        if (answer == platform::Answer::Yes && !project.SaveModifiedModules(true)) {
            for (const auto &module : project.modules())
                if (module->IsModified() && !module->excluded())
                    host_.buildText(module->GetFileName() + " could not be saved: not built\n");
            errors = -1;
            return false;
        }
    }
    bool fromLink = false;
    errorFileBeforeLink_.reset();
    // The stamp memory and the records live for this one build. PassEnd clears both however the
    // function is left, so a later single-file build neither sees old stamps nor writes to this
    // project's records.
    pass_.emplace();
    records_.emplace(ChangeExtension(project.path(), file_kinds::kBuildRecords));
    struct PassEnd {
        std::optional<UpToDatePass> &pass;
        std::optional<BuildRecords> &records;
        ~PassEnd()
        {
            pass.reset();
            records.reset();
        }
    } passEnd{pass_, records_};
    for (const auto &module : project.modules()) {
        int moduleErrors = 0;
        const bool ran = BuildModule(*module, moduleErrors);
        host_.yield();
        // The first module with errors ends the loop, and the nonzero errors then keeps the link
        // from running.
        if (ran && moduleErrors != 0) {
            errors = moduleErrors;
            break;
        }
    }
    if (errors == 0) {
        MakeProject(project, errors, makeLibrary);
        fromLink = true;
    }
    // Records are saved after a failed build as well, so modules compiled before the failure are
    // not compiled again next time.
    if (records_->changed() && !records_->Save())
        host_.buildText("Cannot write " + records_->path() + ": " + std::strerror(errno) + "\n");
    linkReport(project, errors, fromLink);
    return true;
}

// Tells the user how the build ended. The error file is shown only when the errors come from the
// link, since CompileFileV4 has already dealt with those of a module.
void BuildDriver::linkReport(const CExecutableProject &project, int errors, bool fromLink)
{
    // After a link the linker's own error file; the librarian writes none.
    const std::string errorFile = ChangeExtension(project.path(), file_kinds::kError);
    plainBeep();
    switch (errors) {
    case 0: host_.buildText("Successful build.\n"); break;
    case 1:
        FormatMessageBox(MB_ICONINFORMATION, "1 error found");
        if (fromLink) {
            host_.buildText("1 linker error found.  Generating error file...\n");
            showLinkErrors(errorFile);
        }
        break;
    case ToolChainCannotBuild:
        FormatMessageBox(MB_ICONINFORMATION,
                         "Cannot build with this toolchain yet!\r\nChange toolchain (using "
                         "Options | Toolchain Options) and try again");
        break;
    case -1: FormatMessageBox(MB_ICONINFORMATION, "Build failed!"); break;
    default:
        FormatMessageBox(MB_ICONINFORMATION, "%d error(s) found", errors);
        if (fromLink) {
            host_.buildText(std::to_string(errors) + " linker errors found\n");
            showLinkErrors(errorFile);
        }
        break;
    }
}

void BuildDriver::showLinkErrors(const std::string &errorFile)
{
    // The librarian writes no error file.
    if (!errorFileBeforeLink_)
        return;
    // The stamp is read directly, not from the pass, and compared with the one taken before the
    // link. Only a file that is new or has changed since then was written by this link.
    const FileStamp now = StampOf(errorFile);
    if (now.exists && now != *errorFileBeforeLink_) {
        host_.showErrorFile(errorFile);
        return;
    }
    // An error file left from an earlier link is not this link's.
    std::string reason;
    // Looks for a likely reason to add to the message: a folder standing under the error file's
    // name, or a containing folder that cannot be written to. If neither applies, the message
    // gives the path alone.
    const std::string folder = GetPathDirectory(errorFile);
    struct stat info {};
    if (::stat(errorFile.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        reason = std::strerror(EISDIR);
    else if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        reason = std::strerror(errno);
    host_.buildText("Cannot write the linker's error file " + errorFile + (reason.empty() ? "" : ": " + reason) +
                    "\n");
}

// Builds one source with the default options. LinkProject uses it for the start-up file too, which
// is why it can run inside a project build. The result is true even after compile errors, which
// are counted in errors; false means nothing was compiled, because of the file's kind, its folder
// or the user's answer.
bool BuildDriver::BuildSingleFile(const std::string &path, int &errors)
{
    errors = 0;
    if (!objectOutOfDate(nullptr, path)) {
        host_.buildText(path + " is up to date\n");
        return true;
    }
    if (GetFileKind(path) == OtherFileKind) {
        FormatMessageBox(MB_ICONEXCLAMATION,
                         "Cannot build %s\r\nOnly files with extensions .c, .asm, or .src may be built", path.c_str());
        errors = -1;
        return false;
    }
    if (!enterFolder(GetPathDirectory(path))) {
        errors = -1;
        return false;
    }
    if (host_.isFileModified(path)) {
        const platform::Answer answer =
            FormatMessageBox(MB_YESNOCANCEL | MB_ICONEXCLAMATION,
                             "%s\r\n\r\nhas been modified.\r\nWould you like to save ?", path.c_str());
        if (answer == platform::Answer::Cancel) {
            errors = -1;
            return false;
        }
        // A file that did not save (the save said why) is not built from
        // its stale copy.
        if (answer == platform::Answer::Yes && !host_.saveFile(path)) {
            errors = -1;
            return false;
        }
    }
    // Toolchain 1 has its own build function; any other goes through CompileFile.
    if (settings_.toolChain != 1) {
        CompileFile(nullptr, path, errors);
        filesWritten();
        // Has an effect only while a project build has its records open, as when the start-up file
        // is compiled for a link.
        record(objectOf(path), compileStep(nullptr, path), errors == 0);
        plainBeep();
        if (errors > 0)
            FormatMessageBox(MB_ICONINFORMATION, "%d error(s) found", errors);
        return true;
    }
    return buildOlderChainFile(path, errors);
}

// --- Clean -----------------------------------------------------------------------------

std::vector<std::string> ModuleCleanFiles(const CModule &module)
{
    // An object module is an input of the project and cannot be made again from a source, so
    // nothing of it is listed for removal.
    if (!module.IsBuildable() || module.language() == ObjectFileKind)
        return {};
    const std::string path = module.GetPath();
    std::vector<std::string> files;
    for (const char *extension : {".obj", ".out", ".lst", ".xsf", ".lif", ".err"})
        files.push_back(ChangeExtension(path, extension));
    // The compiler's output may also be a source that belongs to the project as a module. It is
    // then kept, since removing it would delete the user's own file.
    const std::string src = ChangeExtension(path, file_kinds::kCompilerOutput);
    if (module.project() == nullptr || module.project()->FindModule(src) == nullptr)
        files.push_back(src);
    return files;
}

// Lists the modules' files first and then those named after the project. Names are listed whether
// or not the files exist; removeAll sorts that out.
std::vector<std::string> ProjectCleanFiles(const CExecutableProject &project)
{
    std::vector<std::string> files;
    for (const auto &module : project.modules())
        for (std::string &file : ModuleCleanFiles(*module))
            files.push_back(std::move(file));
    const std::string path = project.path();
    files.push_back(ChangeExtension(path, file_kinds::kHex));
    files.push_back(ChangeExtension(path, file_kinds::kMap));
    files.push_back(project.GetProjectDirectory() + "/" + file_kinds::kPreprocessorLineInfo);
    for (const char *extension : {".err", ".xsf", ".xas", ".xsr", ".xin", ".xc", ".xh"})
        files.push_back(ChangeExtension(path, extension));
    // What options made the outputs, now gone.
    files.push_back(ChangeExtension(path, file_kinds::kBuildRecords));
    return files;
}

std::vector<std::string> SingleFileCleanFiles(const std::string &path)
{
    std::vector<std::string> files;
    // The list can contain the file being cleaned: for start.src the last entry here is start.src
    // itself. The filter at the end takes it out by comparing whole paths.
    for (const char *extension : {".hex", ".map", ".lib", ".obj", ".out", ".lst", ".src"})
        files.push_back(ChangeExtension(path, extension));
    files.push_back(GetPathDirectory(path) + "/" + file_kinds::kPreprocessorLineInfo);
    for (const char *extension : {".err", ".xsf", ".lif", ".xas", ".xsr", ".xin", ".xc", ".xh"})
        files.push_back(ChangeExtension(path, extension));
    files.push_back(ChangeExtension(path, file_kinds::kBuildRecords));
    // The file being cleaned stays, whatever its extension.
    std::erase_if(files, [&](const std::string &file) { return file == path; });
    return files;
}

namespace {

void removeAll(const std::vector<std::string> &files)
{
    // Most listed files usually do not exist, so each is checked before RemoveFile is called on
    // it.
    for (const std::string &file : files)
        if (exists(file))
            RemoveFile(file);
}

}  // namespace

void BuildDriver::Clean(const CExecutableProject &project) const { removeAll(ProjectCleanFiles(project)); }
void BuildDriver::CleanModule(const CModule &module) const { removeAll(ModuleCleanFiles(module)); }
void BuildDriver::CleanSingleFile(const std::string &path) const { removeAll(SingleFileCleanFiles(path)); }

}  // namespace plover51
