/*
 * Sets up Qt's file dialog from a "|"-separated filter string, a filter index and an extension
 * with or without its dot. The constructor converts these to Qt's forms, using NameFilters for the
 * filter, and showEvent places the dialog.
 */
#include "plover51/project/file_dialog.h"

#include <QScreen>

namespace plover51 {

ZFileDialog::ZFileDialog(const QString &title, bool open, const QString &defaultExtension, const QString &fileName,
                         const QString &initialDirectory, const QString &filter, int filterIndex, QWidget *parent)
    : QFileDialog(parent, title, initialDirectory)
{
    // The same dialog on every desktop, and one the tests can drive.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QString suffix = defaultExtension;
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    setDefaultSuffix(suffix);
    const QStringList filters = NameFilters(filter);
    setNameFilters(filters);
    // An index outside the list leaves the choice of filter to Qt.
    if (filterIndex >= 0 && filterIndex < filters.size())
        selectNameFilter(filters.at(filterIndex));
    if (!fileName.isEmpty())
        selectFile(fileName);
}

QStringList ZFileDialog::NameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // "Sources|*.c;*.h||" splits into "Sources", "*.c;*.h" and two empty parts: the first pair
    // gives "Sources (*.c *.h)" and the empty name ends the loop.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        QString name = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses in the name, so a name that already has a "("
        // is kept as it is.
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + patterns + QLatin1Char(')');
        filters.append(name);
    }
    return filters;
}

void ZFileDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    // Without a parent the screen is used; without either, the rectangle is invalid and the dialog
    // is not moved.
    const QRect area = parentWidget() != nullptr ? parentWidget()->window()->frameGeometry()
                                                 : (screen() != nullptr ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
}

}  // namespace plover51
