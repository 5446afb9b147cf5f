/*
 * Catches what escapes event delivery, reports it on stderr, keeps its text and ends the event
 * loop with code 2.
 */
#include "plover51/shell/exception_guard.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace plover51 {

namespace {

// Qt calls notify in the receiver's thread, so g_escaped can be reached from several threads.
std::mutex g_mutex;
std::optional<std::string> g_escaped;

void record(std::string text)
{
    std::fprintf(stderr, "plover51: an exception ended the event loop: %s\n", text.c_str());
    {
        std::lock_guard lock(g_mutex);
        // The first text stays until ClearEscapedException; later ones only reach stderr.
        if (!g_escaped)
            g_escaped = std::move(text);
    }
    QCoreApplication::exit(2);
}

}  // namespace

bool PloverApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        record(e.what());
    } catch (...) {
        record("an exception of unknown type");
    }
    return false;
}

std::optional<std::string> EscapedException()
{
    std::lock_guard lock(g_mutex);
    return g_escaped;
}

void ClearEscapedException()
{
    std::lock_guard lock(g_mutex);
    g_escaped.reset();
}

}  // namespace plover51
