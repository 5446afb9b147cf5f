/*
 * Moves search options and histories between the profile and the dialogs' controls. A history is a
 * row of numbered keys, and key 1 of "Find" doubles as the text of the last search: SaveHistory
 * writes it and LoadLastSearch reads it.
 */
#include "petrel/find/qt/search_profile.h"

#include "petrel/find/search_history.h"

namespace petrel {

namespace {

std::string key(const char *name, int n) { return name + std::to_string(n); }

}  // namespace

SearchOptions LoadSearchOptions(const Profile &profile)
{
    SearchOptions options;
    options.matchCase = profile.GetInt(kSearchSection, "MatchCase", 0) != 0;
    options.wholeWords = profile.GetInt(kSearchSection, "WholeWords", 0) != 0;
    // A stored value other than kDirectionDown, 7 for instance, counts as Up.
    options.direction =
        profile.GetInt(kSearchSection, "Direction", kDirectionUp) == kDirectionDown ? kDirectionDown : kDirectionUp;
    options.subdirectories = profile.GetInt(kSearchSection, "Subdirectories", 0) != 0;
    return options;
}

SearchRequest LoadLastSearch(const Profile &profile)
{
    const SearchOptions options = LoadSearchOptions(profile);
    return {.text = profile.GetString(kSearchSection, "Find1").toStdString(),
            .matchCase = options.matchCase,
            .wholeWords = options.wholeWords,
            .forward = options.direction == kDirectionDown};
}

void LoadHistory(const Profile &profile, const char *name, QComboBox &combo)
{
    std::array<std::string, kHistorySize> values;
    for (int n = 1; n <= kHistorySize; ++n)
        values[static_cast<std::size_t>(n - 1)] = profile.GetString(kSearchSection, key(name, n).c_str()).toStdString();
    // Empty keys are left out: a, nothing and b in keys 1 to 3 give the items a and b.
    for (const std::string &item : HistoryFromKeys(values))
        combo.addItem(QString::fromStdString(item));
    // Adding to an empty combo box makes its first item current. This undoes that, so the caller
    // chooses the starting text.
    combo.setCurrentIndex(-1);
}

void SaveHistory(Profile &profile, const char *name, const QComboBox &combo)
{
    std::vector<std::string> list;
    for (int i = 0; i < combo.count(); ++i)
        list.push_back(combo.itemText(i).toStdString());
    // The text c over the items a, b, c gives c, a, b for keys 1 to 3.
    const std::vector<std::string> keys = HistoryToKeys(combo.currentText().toStdString(), list);
    for (std::size_t i = 0; i < keys.size(); ++i)
        profile.WriteString(kSearchSection, key(name, static_cast<int>(i) + 1).c_str(),
                            QString::fromStdString(keys[i]));
}

QComboBox *MakeHistoryCombo(int id, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setEditable(true);
    // Enter would otherwise add the typed text to the list that SaveHistory reads.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(32);
    // The width follows the 32 characters set above and not the longest item, so a long path does
    // not stretch the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

}  // namespace petrel
