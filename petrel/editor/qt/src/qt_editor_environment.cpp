/*
 * Carries text between the editor's byte strings and the system clipboard, with one Latin-1
 * character for each byte.
 */
#include "petrel/editor/qt/qt_editor_environment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace petrel {

void QtEditorEnvironment::setClipboardText(const std::string &text)
{
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<std::string> QtEditorEnvironment::clipboardText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard->mimeData();
    // No text at all gives nullopt, while text made up only of characters beyond Latin-1 gives an
    // empty string.
    if (data == nullptr || !data->hasText())
        return std::nullopt;
    // Characters beyond Latin-1 have no byte in a source: they are left out.
    std::string text;
    for (const QChar c : clipboard->text()) {
        if (c.unicode() <= 0xFF)
            text += static_cast<char>(c.unicode());
    }
    return text;
}

}  // namespace petrel
