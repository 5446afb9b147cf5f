// The program with its assembler and simulator windows plugged in,
// offscreen, as main starts it.
#pragma once

#include "petrel/asm/assembler_operands.h"
#include "petrel/shell/qt/app_test_support.h"
#include "petrel/shell/qt/assembler_plugin.h"
#include "petrel/views/qt/simulator_views.h"

#include <optional>

namespace petrel::test {

class PetrelViewsTest : public PetrelAppTest {
protected:
    CPetrelApp &startWithViews()
    {
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        assembler.emplace(*app);
        app->SetAssembler(&*assembler);
        operands.emplace(assembler->Assembler(), app->Simulator());
        InstallSimulatorViews(*app);
        EXPECT_TRUE(app->InitInstance({}));
        return *app;
    }
    // The plugged parts go before the program they plug into.
    void stop()
    {
        operands.reset();
        assembler.reset();
        app.reset();
    }
    void TearDown() override
    {
        operands.reset();
        assembler.reset();
        PetrelAppTest::TearDown();
    }

    // The view of a newly opened window of the kind ("Register", "Watch" ...).
    template <typename View> View *open(const char *docName)
    {
        platform::Document *document = app->OpenViewByName(QString::fromLatin1(docName));
        return document != nullptr ? qobject_cast<View *>(document->firstView()) : nullptr;
    }

    std::optional<AssemblerPlugin> assembler;
    std::optional<AssemblerOperands> operands;
};

}  // namespace petrel::test
