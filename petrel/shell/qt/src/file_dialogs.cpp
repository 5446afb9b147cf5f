/*
 * Asks the user for a file to open or save and returns its path, or an empty string on cancel.
 * Both entry points share run(), which sets the dialog up by accept mode and takes a
 * pipe-separated filter that QtFilter converts to Qt's form.
 */
#include "petrel/shell/qt/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace petrel {

// Fields come in name and pattern pairs, ended by an empty name: "Source (*.a51)|*.a51|All
// (*.*)|*.*||" becomes "Source (*.a51);;All (*)".
QString QtFilter(const QString &filter)
{
    const QStringList fields = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QString name = fields[i];
        if (name.isEmpty())
            break;
        QStringList patterns = fields[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // In Qt's wildcards *.* needs a dot in the name, so a bare star is used to show files
        // without an extension.
        for (QString &p : patterns)
            if (p.trimmed() == QLatin1String("*.*"))
                p = QStringLiteral("*");
        // The name shows its own patterns; the dialog takes them from the
        // parentheses at its end.
        const qsizetype open = name.lastIndexOf(QLatin1String(" ("));
        if (open >= 0 && name.endsWith(QLatin1Char(')')))
            name.truncate(open);
        entries.append(name + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QLatin1String(";;"));
}

namespace {

QString run(QWidget *parent, QFileDialog::AcceptMode mode, const QString &folder, const QString &defaultSuffix,
            const QString &filter)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening demands a file that exists; saving accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setNameFilter(QtFilter(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AskOpenPath(QWidget *parent, const QString &folder, const QString &defaultSuffix, const QString &filter)
{
    return run(parent, QFileDialog::AcceptOpen, folder, defaultSuffix, filter);
}

QString AskSavePath(QWidget *parent, const QString &folder, const QString &defaultSuffix, const QString &filter)
{
    return run(parent, QFileDialog::AcceptSave, folder, defaultSuffix, filter);
}

}  // namespace petrel
