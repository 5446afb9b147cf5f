/*
 * Implements the exported option functions of both tools as thin calls into shared helpers that a
 * Tool value steers. One family hands out the default option string, to a file, to the caller's
 * text or to both. The other runs a modal sheet on a string from a file or from the caller's text
 * and puts the accepted result back where it came from. The char-buffer forms check sizes and go
 * through the std::string forms.
 */
#include "optbox51/optbox51.h"

#include "asm_sheet.h"
#include "c_sheet.h"
#include "default_texts.h"
#include "interfaces/optboxutil/property_string.h"
#include "option_file.h"

#include <QApplication>

#include <cstring>
#include <memory>
#include <optional>

using namespace optbox51;

namespace {

enum class Tool { Asm, C };

// Returns a reference to a static, so a title stored by setTitle lasts until the next call and is
// what makeSheet gives to later sheets.
QString &caption(Tool tool)
{
    static QString asmCaption = QStringLiteral("Assembly Options");
    static QString cCaption = QStringLiteral("Compile Options");
    return tool == Tool::Asm ? asmCaption : cCaption;
}

std::string defaultText(Tool tool)
{
    std::string folder = defaultIncludeFolder();
    return tool == Tool::Asm ? defaultAsmText(folder) : defaultCText(folder);
}

int setTitle(Tool tool, const char *title)
{
    if (title == nullptr)
        return 0;
    caption(tool) = QString::fromStdString(title);
    return 1;
}

int getDefault(Tool tool, const char *path, std::string *dst)
{
    if (path == nullptr && dst == nullptr)
        return 0;
    std::string text = defaultText(tool);
    // The file comes first: when it cannot be written, dst keeps its old content.
    if (path != nullptr && !writeOptionFile(path, text))
        return 0;
    if (dst != nullptr)
        *dst = text;
    return 1;
}

int getDefault(Tool tool, const char *path, char *dst, std::size_t size)
{
    if (path == nullptr && dst == nullptr)
        return 0;
    // The closing NUL needs room too: a text of 100 characters is refused at size 100 and fits at
    // 101. Tested before any file is written.
    if (dst != nullptr && defaultText(tool).size() >= size)
        return 0;
    std::string text;
    if (!getDefault(tool, path, dst != nullptr ? &text : nullptr))
        return 0;
    if (dst != nullptr)
        std::memcpy(dst, text.c_str(), text.size() + 1);
    return 1;
}

std::unique_ptr<OptionSheet> makeSheet(Tool tool, QWidget *parent, std::string text)
{
    if (tool == Tool::Asm)
        return std::make_unique<Tovan51v1PSheet>(caption(tool), parent, std::move(text));
    return std::make_unique<Fenn51v1PSheet>(caption(tool), parent, std::move(text));
}

// The sheet on the file at path, or else on text, which gets the result.
int runSheet(Tool tool, QWidget *parent, const char *path, std::string *text)
{
    // Widgets need a QApplication; the cast also gives null for a plain QCoreApplication or for no
    // application.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return 0;
    std::optional<std::string> input;
    if (path != nullptr)
        input = readOptionFile(path);
    else if (text != nullptr && text->size() <= MaxPropertyStringLength)
        input = *text;
    if (!input)
        return 0;
    std::unique_ptr<OptionSheet> sheet = makeSheet(tool, parent, std::move(*input));
    // -1 sets a dismissed sheet apart from the 0 of a failure; file and text stay as they were.
    if (sheet->exec() != QDialog::Accepted)
        return -1;
    if (!sheet->complete())
        return 0;
    // A path wins over text. Past this branch text cannot be null, since input could then only
    // have come from it.
    if (path != nullptr)
        return writeOptionFile(path, sheet->text()) ? 1 : 0;
    *text = sheet->text();
    return 1;
}

int runSheet(Tool tool, QWidget *parent, const char *path, char *text, std::size_t size)
{
    if (path != nullptr)
        return runSheet(tool, parent, path, static_cast<std::string *>(nullptr));
    // strnlen gives size when the buffer holds no NUL; such a text is refused before the
    // std::string below would read past its end.
    if (text == nullptr || size == 0 || strnlen(text, size) == size)
        return 0;
    std::string edited = text;
    int result = runSheet(tool, parent, nullptr, &edited);
    if (result != 1)
        return result;
    // Editing may lengthen the string. At size 64, 63 characters still fit; with 64 the buffer is
    // left unchanged.
    if (edited.size() >= size)
        return 0;
    std::memcpy(text, edited.c_str(), edited.size() + 1);
    return 1;
}

}  // namespace

int GetDefaultTovan51v1Properties(const char *path, char *dst, std::size_t size)
{
    return getDefault(Tool::Asm, path, dst, size);
}

int GetDefaultTovan51v1Properties(const char *path, std::string *dst) { return getDefault(Tool::Asm, path, dst); }

int GetDefaultFenn51v1Properties(const char *path, char *dst, std::size_t size)
{
    return getDefault(Tool::C, path, dst, size);
}

int GetDefaultFenn51v1Properties(const char *path, std::string *dst) { return getDefault(Tool::C, path, dst); }

int SetTovan51v1PropertiesDlgTitle(const char *title) { return setTitle(Tool::Asm, title); }

int SetFenn51v1PropertiesDlgTitle(const char *title) { return setTitle(Tool::C, title); }

int DlgSetTovan51v1Properties(QWidget *parent, const char *path, char *text, std::size_t size)
{
    return runSheet(Tool::Asm, parent, path, text, size);
}

int DlgSetTovan51v1Properties(QWidget *parent, const char *path, std::string *text)
{
    return runSheet(Tool::Asm, parent, path, text);
}

int DlgSetFenn51v1Properties(QWidget *parent, const char *path, char *text, std::size_t size)
{
    return runSheet(Tool::C, parent, path, text, size);
}

int DlgSetFenn51v1Properties(QWidget *parent, const char *path, std::string *text)
{
    return runSheet(Tool::C, parent, path, text);
}
