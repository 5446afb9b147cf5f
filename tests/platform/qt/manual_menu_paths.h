#pragma once
// The menu commands a page of the manual names, and the commands a menu bar
// holds, written the same way ("Options > Environment > Work Directory"),
// so that a test can find every name of the manual in its program's menus.
// A page names a command in bold (**Edit > Find...**) or at the start of a
// table cell (| Module > Save Module(s), Save All Modules (Shift+Ctrl+S) |,
// a list of commands of one menu, the last with its key in parentheses).
// Trailing dots are not compared: "Assembly options" names
// "Assembly options...".

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

#include <set>
#include <string>
#include <vector>

namespace guitest {

inline std::string menuPathText(QString text)
{
    text = text.simplified();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.trimmed().toStdString();
}

namespace detail {

inline QString plainLabel(const QAction &action)
{
    return action.text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).simplified();
}

inline void addMenuPaths(const QMenu &menu, const QString &path, std::set<std::string> &paths)
{
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const QString item = path + QStringLiteral(" > ") + plainLabel(*action);
        paths.insert(menuPathText(item));
        if (action->menu() != nullptr)
            addMenuPaths(*action->menu(), item, paths);
    }
}

// The text without a last " (...)", a key or a note.
inline QString withoutNote(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(')'))) {
        const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
        if (open > 0)
            text.truncate(open);
    }
    return text.trimmed();
}

}  // namespace detail

// Every menu, submenu and command of the bar.
inline std::set<std::string> MenuPaths(const QMenuBar &bar)
{
    std::set<std::string> paths;
    for (const QAction *top : bar.actions()) {
        if (top->menu() == nullptr)
            continue;
        const QString title = detail::plainLabel(*top);
        paths.insert(menuPathText(title));
        detail::addMenuPaths(*top->menu(), title, paths);
    }
    return paths;
}

// The paths a page names that begin with one of the menus.
inline std::vector<std::string> ManualMenuPaths(const QString &markdown, const std::set<std::string> &menus)
{
    QStringList candidates;
    for (qsizetype at = markdown.indexOf(QStringLiteral("**")); at >= 0;) {
        const qsizetype end = markdown.indexOf(QStringLiteral("**"), at + 2);
        if (end < 0)
            break;
        candidates.append(markdown.mid(at + 2, end - at - 2));
        at = markdown.indexOf(QStringLiteral("**"), end + 2);
    }
    for (const QString &line : markdown.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('|')))
            for (const QString &cell : line.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                candidates.append(cell);
    std::vector<std::string> paths;
    for (const QString &candidate : candidates) {
        const QString text = candidate.simplified();
        const qsizetype last = text.lastIndexOf(QStringLiteral(" > "));
        if (last < 0 || !menus.count(menuPathText(text.section(QStringLiteral(" > "), 0, 0))))
            continue;
        // "Menu > A, B (key)": A and B in the menu.
        const QString menu = text.left(last);
        for (const QString &item : text.mid(last + 3).split(QStringLiteral(", ")))
            paths.push_back(menuPathText(menu + QStringLiteral(" > ") + detail::withoutNote(item)));
    }
    return paths;
}

}  // namespace guitest
