#pragma once
// A program's help, in place of the original platform's help service: it
// opens the manual in the program's one help window (platform/qt/
// help_window.h) at a topic, at a keyword's entry or at the index; F1 in a
// dialog opens the dialog's page, and the context-help mode (Shift+F1)
// opens the page of the window clicked next.
//
// The page of a window or dialog is found from the widget up through its
// parents: the first with a topic in the setup, by its class (or a base
// class) or its object name, gives it; a widget's property "helpTopic"
// comes before both.

#include "platform/help_catalog.h"
#include "platform/qt/export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {

class HelpWindow;

class PLATFORM_QT_API ProgramHelp : public QObject {
    Q_OBJECT
public:
    using Topic = HelpTopicName;

    struct Setup {
        QString windowTitle;  // "Plover51 Help"
        // Where F1 looks a word of a source up, in order: pages or the
        // start of their names (HelpCatalog::keywordTarget).
        std::vector<std::string_view> keywordPages;
        std::vector<Topic> topics;
        std::function<QString()> folder;  // the manual's folder, asked at each use
        // Tells the user that the manual cannot be read.
        std::function<void(const QString &text)> report;
    };

    explicit ProgramHelp(Setup setup, QObject *parent = nullptr);
    ~ProgramHelp() override;

    // The program's help (the one made last that is still there), for a
    // dialog's Help button in a library that does not know the program.
    static ProgramHelp *current();

    // The help window; null until the manual was first opened.
    HelpWindow *window() const;

    // Each opens the window (reporting a manual that cannot be read, and
    // then giving false): at a target, "" being the contents page ...
    bool showTopic(const QString &target);
    // ... at the entry of a keyword; a word without one opens the index
    // at the word ...
    bool showKeyword(const QString &word);
    // ... at the page of the window the widget belongs to, else the contents.
    bool showTopicOf(QWidget *widget);

    // The page of a widget's window or dialog; "" when none has one.
    QString topicOf(const QWidget *widget) const;

    // F1 in a dialog opens the dialog's page.
    void watchDialogs();
    // Shift+F1: the pointer asks which window; a click there opens its page,
    // Escape leaves the mode.
    void startContextHelp();
    bool inContextHelp() const { return contextHelp_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpWindow *open();
    void endContextHelp();

    Setup setup_;
    QPointer<HelpWindow> window_;  // a dialog it is lent to may take it along
    QString windowFolder_;
    bool watchingDialogs_ = false;
    bool contextHelp_ = false;
};

}  // namespace platform
