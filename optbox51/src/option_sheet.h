#pragma once
// What the two option sheets share: the option string being edited, and the
// first page of each (processor, switches, include folder).

#include "platform/qt/property_sheet.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace optbox51 {

// A refused field: beep and the stop box titled "Error"; the field gets
// the focus with its text selected.
void showFieldError(QLineEdit *field, const char *text);

// A sheet over a PropertyString; its pages write every value back into it.
class OptionSheet : public platform::PropertySheet {
public:
    OptionSheet(const QString &caption, QWidget *parent, std::string text)
        : platform::PropertySheet(caption, parent), text_(std::move(text))
    {
    }
    const std::string &text() const { return text_; }
    // False once a write-back could not take every value (the text would
    // grow beyond its limit): the result is then not to be used.
    bool complete() const { return complete_; }
    void writeBack() { complete_ = writeValues(text_) && complete_; }

protected:
    virtual bool writeValues(std::string &text) = 0;

private:
    std::string text_;
    bool complete_ = true;
};

// The processor combo, on/off switches and the include folder of a tool.
struct ToolPageLayout {
    struct Switch {
        const char *id;
        const char *label;
        const char *key;
        int *value;
    };
    const char *caption;
    const char *processorGroup;  // null: the combo stands alone
    int *processor;
    std::vector<Switch> switches;
    const char *folderGroup;
    const char *folderEditId;
    const char *changeButtonId;
    const char *selectTitle;
    const char *invalidFolderText;
    const char *folderKey;
    std::string *folder;
};

class ToolPage : public platform::PropertyPage {
public:
    ToolPage(ToolPageLayout layout, OptionSheet &sheet);

protected:
    void onInitDialog() override;
    bool onKillActive() override;
    bool onApply() override;

private:
    void changeFolder();

    ToolPageLayout layout_;
    OptionSheet &sheet_;
    QComboBox *processor_;
    bool processorChosen_ = false;  // the user touched the combo
    std::vector<QCheckBox *> switches_;
    QLineEdit *folder_;
};

}  // namespace optbox51
