/*
 * Runs a link as a fixed sequence of stages over one set of modules, which each stage updates for
 * the next. Reading comes first, then the name checks, placement, fixups, reports and output
 * files. Errors gather in one list, and up to placement a stage that adds some ends the link
 * before the hex file is written. Most exits go through a common finish step that writes the error
 * file and the summary.
 */
#include "link.h"

#include "fixups.h"
#include "output.h"
#include "reports.h"
#include "symbols.h"
#include "texts.h"

namespace trellis {

namespace {

// Carries the outcome and the reporting of one link. It keeps references to the settings and the
// sink, so both must outlive it.
class Run {
public:
    Run(const LinkSettings &settings, const ProgressSink &progress) : settings_(settings), progress_(progress) {}

    void say(int level, std::string text) const
    {
        // An empty sink is allowed, and the text is then dropped.
        if (settings_.messageLevel >= level && progress_)
            progress_(std::move(text));
    }

    // The error file when there are errors, and the summary, which also
    // tells when the error file could not be written.
    void finish(const std::string &hexPath, bool terminating)
    {
        if (!outcome.errors.empty())
            writeErrorFile(hexPath, outcome.errors);
        say(1, summary(outcome.errors, terminating));
    }

    LinkOutcome outcome;

private:
    const LinkSettings &settings_;
    const ProgressSink &progress_;
};

}  // namespace

LinkOutcome link(const std::string &hexPath, const std::vector<std::string> &inputs, const LinkSettings &settings,
                 const ProgressSink &progress)
{
    Run run(settings, progress);
    Errors &errors = run.outcome.errors;
    if (hexPath.empty()) {
        errors.push_back(text::badHexFileName());
        return run.outcome;
    }
    run.say(1, format("Linking %d module(s)...", int(inputs.size())));

    Modules modules;
    // Errors in files that could be read do not stop here: they travel on with the modules, and
    // linkModules reports them.
    if (!readInputs(inputs, settings.limits, modules, errors)) {
        // A missing file ends the link at once, without a summary.
        writeErrorFile(hexPath, errors);
        return run.outcome;
    }
    return linkModules(hexPath, std::move(modules), std::move(errors), settings, progress);
}

LinkOutcome linkModules(const std::string &hexPath, Modules modules, Errors readErrors, const LinkSettings &settings,
                        const ProgressSink &progress)
{
    Run run(settings, progress);
    Errors &errors = run.outcome.errors;
    errors = std::move(readErrors);
    if (modules.empty())
        errors.push_back(text::noModulesFound());
    // Read errors and an empty module list stop the link before any name is resolved.
    if (!errors.empty()) {
        run.finish(hexPath, false);
        return run.outcome;
    }

    const PublicIndex publics(modules);
    // Externals are resolved only when the duplicate check passes, since the || stops at the first
    // failure.
    if (!checkDuplicatePublics(modules, publics, errors) || !resolveExternals(modules, publics, errors)) {
        run.finish(hexPath, true);
        return run.outcome;
    }
    // Placement sets the segment bases that the fixups below add to their offsets, so it cannot
    // move after them.
    placeSegments(modules, settings.starts, errors);
    if (!errors.empty()) {
        run.finish(hexPath, true);
        return run.outcome;
    }
    // Patches the content bytes in place, so it must precede the hex file. Errors added here do
    // not stop the outputs; they reach the error file through the last finish.
    applyFixups(modules, publics, errors);

    for (const auto &module : modules)
        for (auto &line : moduleReport(module, settings.messageLevel))
            run.say(2, std::move(line));
    if (settings.messageLevel >= 4) {
        for (auto &line : contentReport(modules))
            run.say(4, std::move(line));
        run.say(4, format("Generating \"%s\"...\r\n", hexPath.c_str()));
    }
    // Set before writing, so it holds even when the hex file fails.
    run.outcome.reachedOutputs = true;
    writeHexFile(modules, hexPath, errors);
    if (settings.debugInfo) {
        const std::string mapPath = mapPathFor(hexPath);
        run.say(2, format("Generating \"%s\"...\r\n", mapPath.c_str()));
        writeMapFile(modules, mapPath, errors);
    }
    run.finish(hexPath, false);
    return run.outcome;
}

}  // namespace trellis
