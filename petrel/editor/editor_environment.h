#pragma once
// What the source editor takes from the program around it: the tab width and
// font size of the settings, the program-wide overwrite mode and the
// clipboard. One object serves every document and view of the program; the
// program derives from it to answer from its settings and the system's
// clipboard. This base answers the settings' defaults and keeps a clipboard
// of its own.

#include <optional>
#include <string>

namespace petrel {

class EditorEnvironment {
public:
    static constexpr int kMinTabWidth = 1;
    static constexpr int kMaxTabWidth = 32;
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 16;

    virtual ~EditorEnvironment();

    // The settings' TabWidth and FontSize; the editor keeps each within its
    // range, whatever the settings hold.
    virtual int tabWidth() const { return 8; }
    virtual int fontSize() const { return 10; }

    // Text for the clipboard (LF line ends), and the clipboard's text if it
    // holds any.
    virtual void setClipboardText(const std::string &text) { clipboard_ = text; }
    virtual std::optional<std::string> clipboardText() const { return clipboard_; }

    // Insert toggles it for every view; typed characters then replace.
    bool overwriteMode() const { return overwrite_; }
    void setOverwriteMode(bool on) { overwrite_ = on; }

    // The environment of documents made without one.
    static EditorEnvironment &standard();

private:
    std::optional<std::string> clipboard_;
    bool overwrite_ = false;
};

int clampedTabWidth(const EditorEnvironment &environment);
int clampedFontSize(const EditorEnvironment &environment);

}  // namespace petrel
