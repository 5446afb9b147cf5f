// The profile section "Search": the dialogs' options and their histories.
#pragma once

#include "petrel/editor/text_editor.h"
#include "petrel/shell/qt/profile.h"

#include <QComboBox>

#include <string>

namespace petrel {

constexpr const char *kSearchSection = "Search";

// The Direction radio index.
constexpr int kDirectionUp = 0;
constexpr int kDirectionDown = 1;

struct SearchOptions {
    bool matchCase = false;
    bool wholeWords = false;
    int direction = kDirectionUp;
    bool subdirectories = false;
};

SearchOptions LoadSearchOptions(const Profile &profile);
// The Find Next of the source views: Find1 with the options.
SearchRequest LoadLastSearch(const Profile &profile);

// The history of a list ("Find", "Replace", "FileFilter", "FileFolder")
// into an editable combo box, and back with its current text on top.
void LoadHistory(const Profile &profile, const char *name, QComboBox &combo);
void SaveHistory(Profile &profile, const char *name, const QComboBox &combo);

// An editable combo box with room for a path or a search text.
QComboBox *MakeHistoryCombo(int id, QWidget *parent);

}  // namespace petrel
