/*
 * Loads the shell's icons from the Qt resources compiled into the program.
 */
#include "plover51/shell/frame_icons.h"

#include <QFile>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initResources() { Q_INIT_RESOURCE(plover51_shell); }

namespace plover51 {

namespace {

QIcon load(const QString &path)
{
    // Registers the resources once, before the first lookup.
    static const bool registered = [] {
        initResources();
        return true;
    }();
    (void)registered;
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace

QIcon FrameIcon(const QString &name)
{
    return load(QStringLiteral(":/plover51/icons/") + name + QStringLiteral(".svg"));
}

QIcon ApplicationIcon() { return load(QStringLiteral(":/plover51/plover51.svg")); }

}  // namespace plover51
