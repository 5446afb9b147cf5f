/*
 * Runs the assembler over the source once or twice with the same Scanner and Assembly. RunPasses
 * starts the second pass only if the first counted errors, since such an error may be just a name
 * used before its definition. Fatal conditions leave through the fail lambda, which expects
 * fatalMessage to be set already.
 */
#include "passes.h"

#include "parser.h"

#include <new>

namespace tovan51v2 {

namespace {

// One pass; false (and the reason in message) when it had to stop on a
// fatal condition.
bool runPass(Assembly &assembly, Scanner &scanner, int pass, std::string &message)
{
    scanner.ResetScanner();
    assembly.StartPass(pass);
    Parser parser(scanner, assembly);
    // The result is not needed: a parse that gave up has already reported its syntax error to the
    // assembly, and only a fatal scanner condition stops the run here.
    parser.ParseSource();
    if (scanner.fatal() != ScannerFatal::None) {
        message = scannerFatalMessage(scanner.fatal());
        assembly.statusText += "\nError : " + message + "\n";
        return false;
    }
    assembly.EndOfSourceCheck(scanner.lineCounter());
    return true;
}

}  // namespace

PassOutcome RunPasses(Assembly &assembly, InputSource &source,
                      const std::function<void(const std::string &)> &queueLine)
{
    PassOutcome outcome;
    Scanner scanner(&source);
    const auto fail = [&] {
        outcome.fatal = true;
        // At least 1, because Assemble returns this count and 0 would read as success even though
        // the scanner stopped.
        outcome.errorCount = assembly.errorCount > 0 ? assembly.errorCount : 1;
        return outcome;
    };
    try {
        outcome.passes = 1;
        if (!runPass(assembly, scanner, 1, outcome.fatalMessage))
            return fail();
        queueLine("Pass 1 error count = " + std::to_string(assembly.errorCount));
        if (assembly.errorCount == 0) {
            assembly.statusText = "Assembled in a Single Pass\n";
            return outcome;
        }
        assembly.statusText = std::to_string(assembly.errorCount) + " forward references or errors in Pass 1\n";
        // runPass resets the scanner, but the source has to go back to its start here, or pass 2
        // would find nothing left to read.
        if (!source.rewind()) {
            outcome.fatalMessage = scannerFatalMessage(ScannerFatal::ReadFailed);
            assembly.statusText += "\nError : " + outcome.fatalMessage + "\n";
            return fail();
        }
        outcome.passes = 2;
        if (!runPass(assembly, scanner, 2, outcome.fatalMessage))
            return fail();
        outcome.errorCount = assembly.errorCount;
        assembly.statusText = std::to_string(assembly.errorCount) + " Errors in Pass 2\n";
        queueLine("Pass 2 error count = " + std::to_string(assembly.errorCount));
        return outcome;
    } catch (const std::bad_alloc &) {
        outcome.fatalMessage = "out of memory";
        assembly.statusText += "\nError : " + outcome.fatalMessage + "\n";
        return fail();
    }
}

}  // namespace tovan51v2
