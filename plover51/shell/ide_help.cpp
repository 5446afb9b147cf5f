/*
 * Keeps one help object for the whole application and passes each help request to it. The entry
 * points all go through IdeHelp, so the first request does the setup and later ones find the same
 * object. Without an application they do nothing.
 */
#include "plover51/shell/ide_help.h"

#include "platform/help_catalog.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"

namespace plover51 {

platform::ProgramHelp *IdeHelp()
{
    CPLOVERApp *app = ThePloverApp();
    if (app == nullptr)
        return nullptr;
    // A child of the application object, so it goes with it.
    auto *help = app->findChild<platform::ProgramHelp *>(QString(), Qt::FindDirectChildrenOnly);
    if (help == nullptr) {
        platform::ProgramHelp::Setup setup;
        setup.windowTitle = QStringLiteral("%1 Help").arg(QString::fromLatin1(ApplicationName));
        setup.keywordPages.assign(std::begin(KeywordHelpPages), std::end(KeywordHelpPages));
        setup.topics.assign(std::begin(DialogHelpTopics), std::end(DialogHelpTopics));
        // Reads helpDirectory when it is called, not when the help is made.
        setup.folder = [app] {
            return QString::fromStdString(app->settings().helpDirectory + "/" +
                                          std::string(platform::ManualFolderName));
        };
        // The text is an argument to "%s", not the format itself, so a percent sign in it is not
        // taken for a conversion.
        setup.report = [](const QString &text) { FormatMessageBox(MB_ICONERROR, "%s", qPrintable(text)); };
        help = new platform::ProgramHelp(std::move(setup), app);
        help->watchDialogs();
    }
    return help;
}

void ShowHelpTopics() { ShowHelpTopic(""); }

void ShowHelpTopic(const char *target)
{
    if (platform::ProgramHelp *help = IdeHelp())
        help->showTopic(QString::fromLatin1(target));
}

void ShowKeywordHelp(const QString &word)
{
    if (platform::ProgramHelp *help = IdeHelp())
        help->showKeyword(word);
}

void ShowHelpFor(QWidget *widget)
{
    if (platform::ProgramHelp *help = IdeHelp())
        help->showTopicOf(widget);
}

}  // namespace plover51
