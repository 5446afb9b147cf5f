// The program's assembler plugged into the shell: Build and Assemble run it
// on the program's simulator session and output list, with the files the
// settings ask for.
//
//     petrel::CPetrelApp app;
//     petrel::AssemblerPlugin assembler(app);  // unplugs itself when it goes
//     app.SetAssembler(&assembler);
#pragma once

#include "petrel/asm/assembler.h"
#include "petrel/shell/jobs.h"

namespace petrel {

class CPetrelApp;

class AssemblerPlugin : public AssemblerJob {
public:
    explicit AssemblerPlugin(CPetrelApp &app);
    ~AssemblerPlugin() override;
    AssemblerPlugin(const AssemblerPlugin &) = delete;
    AssemblerPlugin &operator=(const AssemblerPlugin &) = delete;

    void Start(const std::string &path) override;
    void Step() override;
    void Finish() override;
    bool IsRunning() const override { return assembler_.IsRunning(); }
    int GetErrorCount() const override { return assembler_.GetErrorCount(); }
    int GetLocationCounter() const override { return assembler_.GetLocationCounter(); }

    // For the views and the watch list: typed values and the symbols of
    // the last run.
    CAssembler &Assembler() { return assembler_; }

private:
    // The program's output list as the assembler writes it.
    class Output : public AssemblerOutput {
    public:
        explicit Output(CPetrelApp &app) : app_(app) {}
        void Clear() override;
        void AddLine(std::string_view line) override;

    private:
        CPetrelApp &app_;
    };

    CPetrelApp &app_;
    Output output_;
    CAssembler assembler_;
};

}  // namespace petrel
