#pragma once
// The program's QApplication: an exception that escapes an event handler
// ends the event loop (with its text kept) instead of the program, so that
// the shut-down still saves what it saves.

#include <QApplication>

#include <optional>
#include <string>

namespace plover51 {

class PloverApplication : public QApplication {
public:
    PloverApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

// The text of the exception that ended the event loop, if one did.
std::optional<std::string> EscapedException();
void ClearEscapedException();

}  // namespace plover51
