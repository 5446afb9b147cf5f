/*
 * Registers with the application how to build each kind of simulator view and how to open the Add
 * Watch dialog. The registered functions run later, when a document needs a view or a watch is to
 * be added, and they hold the application by reference, so it must outlive them.
 */
#include "petrel/views/qt/simulator_views.h"

#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/views/qt/add_watch_dlg.h"
#include "petrel/views/qt/chip_views.h"
#include "petrel/views/qt/watch_view.h"
#include "petrel/views/qt/xram_view.h"
#include "platform/qt/document.h"

namespace petrel {

namespace {

// A view of the kind that follows its document's changes.
template <typename View> platform::DocumentTemplate::ViewFactory factory(CPetrelApp &app)
{
    // The view is the receiver of the connection, so Qt drops the connection when either the view
    // or the document is destroyed. The view is made without a parent, and the caller takes it
    // from there.
    return [&app](platform::Document &document) -> QWidget * {
        auto *view = new View(app);
        QObject::connect(&document, &platform::Document::changed, view, &View::OnUpdate);
        return view;
    };
}

}  // namespace

void InstallSimulatorViews(CPetrelApp &app)
{
    app.SetViewFactory(kind::Registers, factory<CRegisterView>(app));
    app.SetViewFactory(kind::Ports, factory<CPortView>(app));
    app.SetViewFactory(kind::ControlRegisters, factory<CControlRegisterView>(app));
    app.SetViewFactory(kind::Dram, factory<CDramView>(app));
    app.SetViewFactory(kind::Iram, factory<CIramView>(app));
    app.SetViewFactory(kind::Xram, factory<CXramView>(app));
    app.SetViewFactory(kind::Watch, factory<CWatchView>(app));
    // The preset text fills the address field and the other fields keep their defaults. Row -1
    // makes RunWatchDialog add an item instead of replacing one.
    app.SetAddWatchDialog([&app](const std::string &preset) {
        WatchDialogValues values;
        values.address = QString::fromStdString(preset);
        RunWatchDialog(app, QStringLiteral("Add Watch"), values, -1, app.MainFrame());
    });
}

}  // namespace petrel
