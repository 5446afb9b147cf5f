// The program with its simulator windows plugged in, offscreen.
#pragma once

#include "petrel/shell/qt/app_test_support.h"
#include "petrel/views/qt/simulator_views.h"

namespace petrel::test {

class PetrelViewsTest : public PetrelAppTest {
protected:
    CPetrelApp &startWithViews()
    {
        app = std::make_unique<CPetrelApp>();
        app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
        InstallSimulatorViews(*app);
        EXPECT_TRUE(app->InitInstance({}));
        return *app;
    }

    // The view of a newly opened window of the kind ("Register", "Watch" ...).
    template <typename View> View *open(const char *docName)
    {
        platform::Document *document = app->OpenViewByName(QString::fromLatin1(docName));
        return document != nullptr ? qobject_cast<View *>(document->firstView()) : nullptr;
    }
};

}  // namespace petrel::test
