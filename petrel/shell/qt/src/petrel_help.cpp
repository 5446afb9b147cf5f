/*
 * Builds the program's help on the first call and hands out the same object afterwards. The object
 * is looked up among the application's direct children, so no separate pointer is kept.
 */
#include "petrel/shell/qt/petrel_help.h"

#include "platform/help_catalog.h"
#include "platform/install_folder.h"
#include "platform/prompter.h"
#include "petrel/shell/qt/petrel_app.h"

namespace petrel {

platform::ProgramHelp &PetrelHelp(CPetrelApp &app)
{
    // A child of the application object, so it goes with it.
    if (auto *help = app.findChild<platform::ProgramHelp *>(QString(), Qt::FindDirectChildrenOnly))
        return *help;
    platform::ProgramHelp::Setup setup;
    setup.windowTitle = QStringLiteral("Petrel Help");
    setup.keywordPages.assign(std::begin(PetrelKeywordPages), std::end(PetrelKeywordPages));
    setup.topics.assign(std::begin(PetrelHelpTopics), std::end(PetrelHelpTopics));
    // Worked out when the help calls it, not during setup.
    setup.folder = [] {
        return QString::fromStdString(platform::installSubfolder(platform::DocumentsFolderName) + "/" +
                                      std::string(platform::ManualFolderName));
    };
    setup.report = [](const QString &text) {
        platform::showMessageBox("Petrel", text.toStdString(), platform::IconKind::Error);
    };
    // The parent both owns the object and lets findChild() find it next time; without it each call
    // would build another.
    auto *help = new platform::ProgramHelp(std::move(setup), &app);
    help->watchDialogs();
    return *help;
}

}  // namespace petrel
