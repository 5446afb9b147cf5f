#pragma once
// The build driver of the main IDE: compiling and assembling sources into
// object modules, linking a project into a hex file or gathering it into a
// library, running the preprocessor, and the up-to-date rules, project and
// single-file builds and cleans that drive those steps. Plain C++ over the
// toolchain libraries; what it shows goes through a BuildHost.
//
// The toolchain keeps its state in globals and the preprocessor writes in
// the current folder: one build runs at a time, and the build is the only
// code that changes the current folder while it runs.

#include "plover51/make/build_host.h"
#include "plover51/make/build_records.h"
#include "plover51/make/include_scan_cache.h"
#include "plover51/project/generated_nodes.h"
#include "plover51/project/include_scan.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace plover51 {

class CExecutableProject;
class CModule;
class CProject;

// The error count of a build that could not run with this tool chain.
inline constexpr int ToolChainCannotBuild = -2;

class BuildDriver {
public:
    BuildDriver(BuildHost &host, BuildSettings settings) : host_(host), settings_(std::move(settings)) {}

    BuildSettings &settings() { return settings_; }
    const BuildSettings &settings() const { return settings_; }

    // --- The steps ---------------------------------------------------------
    // errors: the tool's error count (-2 under the older chain). True when
    // the step ran.
    bool CompileFile(CExecutableProject *project, const std::string &path, int &errors);
    bool CompileFileV4(CExecutableProject *project, const std::string &path, int &errors);
    bool MakeProject(CExecutableProject &project, int &errors, bool makeLibrary);
    bool NeedsLink(const CProject &project) const;
    bool LinkProject(CExecutableProject *project, int &errors, bool makeLibrary);
    // The preprocessed copy of the source; the preprocessor's error count.
    int RunPreprocessor(const std::string &source, std::string &outputName);
    // The hex file of the last project made.
    const std::string &GetOutputBaseName() const { return outputHexPath_; }

    // --- Project and single-file builds ----------------------------------
    // True when the build ran to its result report; errors -1 when it
    // stopped before.
    bool Build(CExecutableProject &project, int &errors, bool makeLibrary);
    bool BuildModule(CModule &module, int &errors);
    bool NeedsBuild(const std::string &source) const;
    IncludeScan ScanIncludes(const std::string &source) const;
    bool BuildSingleFile(const std::string &path, int &errors);

    // --- Clean ---------------------------------------------------------------
    void Clean(const CExecutableProject &project) const;
    void CleanModule(const CModule &module) const;
    void CleanSingleFile(const std::string &path) const;

    // The base (path without extension) of the hex and map files of the
    // last build: the project's output for the current chain, the source's
    // for the older one. Empty before a build.
    const std::string &outputBase() const { return outputBase_; }

private:
    // What the assembler and the compiler run with for a source: the
    // options of the project, or without one the defaults.
    struct AssemblerRun {
        std::string include;
        bool debug = false;
        unsigned files = 0;
    };
    struct CompilerRun {
        std::string include;
        int useXdata = 1;
        int stackBase = 0x4000;
    };
    AssemblerRun assemblerRun(const CExecutableProject *project, bool fromCompiler) const;
    CompilerRun compilerRun(const CExecutableProject *project) const;
    // The options a step runs with, as the record of its output keeps them.
    std::string compileStep(const CExecutableProject *project, const std::string &source) const;
    std::string linkStep(const CExecutableProject &project) const;
    // Whether the output was made with the options of today's step; always
    // so outside a project build, which alone keeps records.
    bool madeWith(const std::string &output, const std::string &step) const;
    void record(const std::string &output, const std::string &step, bool made);
    // The object of the source must be made again: by the times of the
    // files, or because it was made with other options.
    bool objectOutOfDate(const CExecutableProject *project, const std::string &source) const;

    void assemble(CExecutableProject *project, const std::string &source, bool fromCompiler, int &errors);
    void linkReport(const CExecutableProject &project, int errors, bool fromLink);
    // After a link with errors: its error file when the link wrote it, or
    // a Build pane line that says why it could not.
    void showLinkErrors(const std::string &errorFile);
    bool buildOlderChainFile(const std::string &path, int &errors);

    // A project build's up-to-date tests look at each file once: what stat
    // told and the current folder are kept until a step writes files.
    struct UpToDatePass {
        std::string folder;
        std::unordered_map<std::string, FileStamp> stamps;
    };
    FileStamp stamp(const std::string &path) const;
    std::string scanFolder() const;
    void filesWritten();

    BuildHost &host_;
    BuildSettings settings_;
    std::string outputHexPath_;
    std::string outputBase_;
    mutable IncludeScanCache scans_;
    mutable std::optional<UpToDatePass> pass_;
    // The records of the project being built.
    std::optional<BuildRecords> records_;
    // The link's error file as it was before the link; none when no link
    // ran (an up-to-date hex, or a library).
    std::optional<FileStamp> errorFileBeforeLink_;
};

// The files the delete of a Clean goes through, in order.
std::vector<std::string> ProjectCleanFiles(const CExecutableProject &project);
std::vector<std::string> ModuleCleanFiles(const CModule &module);
std::vector<std::string> SingleFileCleanFiles(const std::string &path);

}  // namespace plover51
