/*
 * Carries editor settings between the profile and EditorSettings, one section at a time. Both
 * directions walk the EditorValues table and convert each entry through text, so the table alone
 * decides which names are stored.
 */
#include "plover51/editor/editor_profile.h"

#include "plover51/shell/profile.h"

#include <QSettings>

namespace plover51 {

namespace {

QString sectionKey(EditorSection section) { return QString::fromLatin1(EditorSectionName(section)); }

}  // namespace

EditorSettings ReadEditorSettings(EditorSection section)
{
    // The defaults go in first, so a value that is missing or does not parse keeps its default.
    EditorSettings settings = DefaultEditorSettings(section);
    const auto profile = OpenProfile();
    // QSettings separates groups with a slash, so the section name becomes "Editor/C Files".
    profile->beginGroup(sectionKey(section).replace(QLatin1Char('\\'), QLatin1Char('/')));
    for (std::size_t i = 0; i < EditorValues.size(); ++i) {
        const QVariant value = profile->value(QString::fromLatin1(EditorValues[i].name));
        // A colour typed into the file without quotes reads as a list.
        if (value.typeId() == QMetaType::QStringList)
            SetEditorValue(settings, i, value.toStringList().join(QLatin1Char(',')).toStdString());
        else if (value.isValid())
            SetEditorValue(settings, i, value.toString().toStdString());
    }
    return settings;
}

void WriteEditorSettings(EditorSection section, const EditorSettings &settings)
{
    const auto profile = OpenProfile();
    profile->beginGroup(sectionKey(section).replace(QLatin1Char('\\'), QLatin1Char('/')));
    for (std::size_t i = 0; i < EditorValues.size(); ++i) {
        const QString name = QString::fromLatin1(EditorValues[i].name);
        const std::string text = EditorValueText(settings, i);
        // The text of an Int entry comes from std::to_string, so std::stoi can read it back.
        if (EditorValues[i].type == EditorValueType::Int)
            profile->setValue(name, std::stoi(text));
        else
            profile->setValue(name, QString::fromStdString(text));
    }
}

void LoadEditorSettings()
{
    // A number or colour that does not parse is replaced in the profile by its default here.
    for (EditorSection section : EditorSections)
        WriteEditorSettings(section, ReadEditorSettings(section));
}

}  // namespace plover51
