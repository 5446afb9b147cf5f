/*
 * Turns an assembly source into hex, map and error files in two passes. The first pass reads the
 * lines, defines the labels and encodes what it can; the second encodes again, from saved text,
 * just the lines whose operands were still unknown. Both go through processLine, which fills one
 * LineRecord a line, while data bytes lie in data_ and are reached by the record's offset and
 * count. location_ is the running address, and stop_ ends a run early. The second pass relies on
 * the first having settled the labels and the address of each line.
 */
#include "assembler.h"

#include "data_directives.h"
#include "encoder.h"
#include "error_bits.h"
#include "line_syntax.h"
#include "output_names.h"
#include "sfr_table.h"
#include "text.h"

#include "platform/output_file.h"

#include <algorithm>
#include <new>

namespace tovan51 {
namespace {

constexpr std::string_view kTextUnresolvedPass1 = "- - - Unresolved operand(s) during pass 1\r\n";
constexpr std::string_view kTextLabelExists = "label already exists\r\n";

std::string_view trimLeft(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// A # name that is not in this list goes on through the other cases of processLine, where it can
// end up as a label.
bool isControl(std::string_view name)
{
    for (std::string_view control : {"case", "include", "list", "nocase", "object", "symbol"}) {
        if (equalsIgnoringCase(name, control))
            return true;
    }
    return false;
}

}  // namespace

// The evaluator is handed the symbol table and the register table, so both must stay declared
// before it in the class: members are built in the order of declaration.
Assembler::Assembler(int processorCode, MessageCallback callback)
    : messenger_(callback), sfrs_(SfrTable::forProcessor(processorCode)), evaluator_(symbols_, sfrs_)
{
}

int Assembler::run(const std::string &path)
{
    OutputNames names = outputNamesFor(path);
    messenger_.send("Assembling file " + names.source + "\r\n");
    if (sources_.push(names.source) != PushResult::Opened) {
        messenger_.send("Unable to Open File: " + names.source + "\r\n");
        return kUnableToOpen;
    }
    // The three files are started before the passes, so that one that
    // cannot be made ends the run at once; an older file stays until its
    // new one is whole.
    Outputs outputs;
    const std::pair<platform::OutputFile *, const std::string *> files[] = {
        {&outputs.hex, &names.hex}, {&outputs.err, &names.err}, {&outputs.map, &names.map}};
    for (const auto &[file, name] : files) {
        if (!file->open(*name, platform::OutputFile::LineEnds::CrLf)) {
            messenger_.send("Unable to Open File: " + *name + "\r\n" + file->failure() + "\r\n");
            return kUnableToOpen;
        }
    }
    try {
        firstPass();
        if (!stop_)
            secondPass();
    } catch (const std::bad_alloc &) {
        stop("out of memory");
    }
    // Reached after a stop as well, so a run that broke off still writes its files, and the error
    // file can tell where it ended.
    return writeOutputs(outputs, names.source);
}

void Assembler::stop(std::string text)
{
    messenger_.send("\r\n******* Critical Error *******\r\n");
    messenger_.send(text + "\r\n");
    messenger_.send("program terminates...\r\n");
    // Setting stop_ does not leave the current line; the loop of the first pass and run look at it
    // afterwards. The position is that of the line last begun.
    stop_ = RunStop{positionFile_, positionLine_, std::move(text)};
}

int Assembler::errorCount() const
{
    // Counted afresh from the records at each call. Error bits stay set from pass to pass, so a
    // total taken after the second pass includes those of the first. A stop counts as one more.
    int count = stop_ ? 1 : 0;
    for (const LineRecord &record : records_)
        count += tovan51::errorCount(record.errors);
    return count;
}

void Assembler::firstPass()
{
    messenger_.send("pass 1\r\n");
    // A record a line at most: grown by doubling, the records would be
    // copied and their memory touched twice over.
    records_.reserve(sources_.mainLines());
    symbols_.reserve(sources_.mainLines());
    SourceLine line;
    while (!stop_ && sources_.next(line)) {
        ++linesRead_;
        positionFile_ = line.file;
        positionLine_ = line.line;
        // Blank lines count as read but get no record.
        if (trimLeft(line.text).empty())
            continue;
        LineRecord record;
        record.file = line.file;
        record.line = line.line;
        // The address before the line takes effect. The second pass goes back to it, and the
        // record of an org line keeps the address from before the jump.
        record.address = location_;
        if (!processLine(record, line.text, Pass::First))
            continue;
        records_.push_back(record);
        // Records are remembered by index, since records_ can still grow and move while includes
        // add lines. textAt is the length of the saved text before this line is added to it.
        if (record.unresolved) {
            // The line's text holds only until the next line is read.
            unresolved_.push_back({records_.size() - 1, unresolvedText_.size(), line.text.size()});
            unresolvedText_ += line.text;
            messenger_.send(kTextUnresolvedPass1);
        }
    }
    if (!sources_.failedPath().empty())
        stop("Unable to Open File: " + sources_.failedPath());
    messenger_.send("\r\n" + std::to_string(linesRead_) + " lines of source code read\r\n");
    if (int count = errorCount())
        messenger_.send("\r\n" + std::to_string(count) + " error(s) encountered in first pass\r\n");
}

void Assembler::secondPass()
{
    messenger_.send("\r\npass 2\r\n");
    // Neither records_ nor unresolvedText_ grows in this pass, so the reference and the view taken
    // here stay valid while the line is processed.
    for (const Unresolved &u : unresolved_) {
        const std::string_view text = std::string_view(unresolvedText_).substr(u.textAt, u.textLength);
        LineRecord &record = records_[u.record];
        if (!record.unresolved)
            continue;
        location_ = record.address;
        positionFile_ = record.file;
        positionLine_ = record.line;
        // Cleared first, so that the flag after processLine tells about this attempt alone.
        record.unresolved = false;
        processLine(record, text, Pass::Second);
        // Still unknown with all labels defined, so it is an error now. The first code byte is
        // kept and the other two are cleared. A data line is cleared whole: db 1,missing ends as
        // 00 00 if missing is never defined, the good item included.
        if (record.unresolved) {
            record.errors |= UnresolvedOperands;
            record.code[1] = record.code[2] = 0;
            std::fill_n(data_.begin() + record.dataOffset, record.dataCount, std::uint8_t{0});
        }
    }
    if (int count = errorCount())
        messenger_.send("\r\n" + std::to_string(count) + " error(s) encountered in second pass\r\n");
}

// Tries the first word of the line as a control, then as a mnemonic, then as a directive; whatever
// is left is a label, and the word after it is looked up in the same way. A word that is both a
// mnemonic and a wanted label is therefore read as the mnemonic.
bool Assembler::processLine(LineRecord &record, std::string_view text, Pass pass)
{
    std::string_view body = stripComment(text);
    if (body.empty())
        return false;
    std::string_view token = leadingToken(body, kFirstTokenEnds);
    // Works because the token is the very start of body; cutting its length leaves the rest of the
    // line, separator included.
    std::string_view rest = body.substr(token.size());
    if (!token.empty() && token[0] == '#' && isControl(token.substr(1))) {
        control(record, token.substr(1), rest, pass);
        return true;
    }
    if (auto mnemonic = isa51::mnemonicFromName(token)) {
        instruction(record, *mnemonic, rest);
        return true;
    }
    if (equalsIgnoringCase(token, "db"))
        return directive(record, Directive::Db, rest, pass), true;
    if (equalsIgnoringCase(token, "dw"))
        return directive(record, Directive::Dw, rest, pass), true;
    if (equalsIgnoringCase(token, "org"))
        return directive(record, Directive::Org, rest, pass), true;
    if (equalsIgnoringCase(token, "equ"))
        return true;  // without a label it does nothing

    // A label, then what follows it.
    const std::string_view label = token;
    const bool legal = isLegalLabel(label);
    if (!legal)
        record.errors |= IllegalLabel;
    rest = trimLeft(rest);
    // The colon after a label is optional.
    if (!rest.empty() && rest.front() == ':')
        rest = trimLeft(rest.substr(1));
    // The second pass sees the same text again, and defining its label once more would report it
    // as a duplicate.
    const bool define = pass == Pass::First;
    if (rest.empty()) {
        record.kind = KindLabelOnly;
        if (define && legal)
            defineLabel(record, label);
        return true;
    }
    std::string_view next = leadingToken(rest, kNextTokenEnds);
    std::string_view operands = rest.substr(next.size());
    if (auto mnemonic = isa51::mnemonicFromName(next)) {
        // Must come before the instruction is encoded, which moves location_ on: the label names
        // the address of the first byte, not the one after the last.
        if (define)
            defineLabel(record, label);
        instruction(record, *mnemonic, operands);
    } else if (equalsIgnoringCase(next, "equ")) {
        // An equ takes the text of its operands as its value, not the current address, and leaves
        // location_ alone.
        if (define && !label.empty() && !symbols_.defineEqu(label, trim(operands))) {
            record.errors |= DuplicateLabel;
            messenger_.send(kTextLabelExists);
        }
    } else if (equalsIgnoringCase(next, "db") || equalsIgnoringCase(next, "dw") || equalsIgnoringCase(next, "org")) {
        // The label gets the address before the directive acts. In front of an org it names the
        // old address, not the new one.
        if (define)
            defineLabel(record, label);
        Directive which = equalsIgnoringCase(next, "db") ? Directive::Db
            : equalsIgnoringCase(next, "dw")             ? Directive::Dw
                                                         : Directive::Org;
        directive(record, which, operands, pass);
    } else {
        // The word after the label is no operation, and the label is not defined.
        record.errors |= IllegalOpCode;
    }
    return true;
}

void Assembler::defineLabel(LineRecord &record, std::string_view name)
{
    if (name.empty() || symbols_.defineLabel(name, location_))
        return;
    record.errors |= DuplicateLabel;
    messenger_.send(kTextLabelExists);
}

void Assembler::instruction(LineRecord &record, isa51::Mnemonic mnemonic, std::string_view operands)
{
    SplitOperands split = splitOperands(operands);
    // Nothing is encoded and location_ stays, so the next line takes the same address.
    if (split.tooMany) {
        record.errors |= TooManyOperands;
        record.kind = KindNothing;
        return;
    }
    Encoding encoding = encodeInstruction(mnemonic, split.operands, location_, evaluator_, messenger_);
    record.errors |= encoding.errors;
    record.unresolved = encoding.unresolved;
    // For an instruction the kind is the number of bytes to output, or 0 when none are. location_
    // moves by the full length either way, so that an instruction with errors does not shift the
    // lines after it.
    record.kind = static_cast<std::uint8_t>(encoding.emits ? encoding.length : 0);
    record.code = encoding.bytes;
    // Addresses wrap at 16 bits: two bytes at 0xFFFF lead to 0x0001.
    location_ = static_cast<std::uint16_t>(location_ + encoding.length);
}

void Assembler::directive(LineRecord &record, Directive which, std::string_view operands, Pass pass)
{
    if (which == Directive::Org) {
        OriginLine origin = evaluateOrigin(operands, evaluator_);
        record.errors |= origin.errors;
        // On an error or an unknown value location_ stays, and the lines that follow carry on from
        // the old address.
        if (origin.address) {
            location_ = *origin.address;
        } else if (origin.unresolved && pass == Pass::First) {
            // Every later address would depend on it: a forward reference
            // here is an error, not something pass 2 could mend.
            record.errors |= UnresolvedOperands;
            messenger_.send(kTextUnresolvedPass1);
        }
        return;
    }
    DataLine line = which == Directive::Db ? encodeBytes(operands, evaluator_) : encodeWords(operands, evaluator_);
    record.kind = KindData;
    record.errors |= line.errors;
    record.unresolved = line.unresolved;
    storeData(record, line.bytes);
    // Unknown items take up their bytes as zeros, so the size is already right in the first pass
    // and later addresses hold.
    location_ = static_cast<std::uint16_t>(location_ + line.bytes.size());
}

void Assembler::storeData(LineRecord &record, const std::vector<std::uint8_t> &bytes)
{
    // A new record has no room yet, so its bytes go to the end of data_. In the second pass the
    // line yields as many bytes as before, and they overwrite the old ones in place, which keeps
    // the offsets of other records right.
    if (bytes.size() > record.dataCount) {
        record.dataOffset = static_cast<std::uint32_t>(data_.size());
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    } else {
        std::copy(bytes.begin(), bytes.end(), data_.begin() + record.dataOffset);
    }
    record.dataCount = static_cast<std::uint32_t>(bytes.size());
}

void Assembler::control(LineRecord &record, std::string_view name, std::string_view operands, Pass pass)
{
    record.kind = KindInclude;
    // Of the controls, include alone has an effect here. It acts in the first pass, where the
    // pushed file becomes a source of further lines.
    if (!equalsIgnoringCase(name, "include") || pass != Pass::First)
        return;
    SplitOperands split = splitOperands(operands);
    if (split.operands.count == 0) {
        record.errors |= OperandExpected;
        return;
    }
    if (split.operands.count > 1 || split.tooMany) {
        record.errors |= TooManyOperands;
        return;
    }
    std::string path(split.operands.text[0]);
    switch (sources_.push(path)) {
    case PushResult::Opened: break;
    case PushResult::CannotOpen:
    case PushResult::StackFull: record.errors |= IllegalOperand; break;
    // A file that is already being read would include itself without end, so this ends the run,
    // while a file that cannot be opened is just an error of the line.
    case PushResult::AlreadyOpen: stop("attempt to re-open " + path); break;
    }
}

AssembledProgram Assembler::program() const { return AssembledProgram{records_, data_, sources_.paths()}; }

int Assembler::writeOutputs(Outputs &outputs, const std::string &sourcePath)
{
    int count = 0;
    // Files that cannot be written whole are errors of the run: the error
    // file, written last, lists them at line 0 of the source.
    std::vector<std::string> failures;
    const auto put = [&](platform::OutputFile &file, const std::string &text) {
        file.write(text);
        // A failure is noted and the next file is still tried.
        if (!file.close()) {
            messenger_.send(file.failure() + "\r\n");
            failures.push_back(file.failure());
        }
    };
    try {
        count = errorCount();
        if (records_.empty())
            messenger_.send("Warning : no code generated\r\n");
        put(outputs.hex, formatHexFile(program()));
        put(outputs.map, formatMapFile(program()));
        // The count is taken after the hex and map files, so their failures are in it. A failure
        // of the error file itself can show only in the message and in the result.
        std::string errText = formatErrorFile(program(), count + static_cast<int>(failures.size()),
                                              stop_ ? &*stop_ : nullptr);
        for (const std::string &failure : failures)
            errText += sourcePath + "\t0\t" + failure + "\n";
        put(outputs.err, errText);
    } catch (const std::bad_alloc &) {
        messenger_.sendLiteral("\r\n******* Critical Error *******\r\nout of memory\r\nprogram terminates...\r\n");
        return count + 1;
    }
    return count + static_cast<int>(failures.size());
}

}  // namespace tovan51
