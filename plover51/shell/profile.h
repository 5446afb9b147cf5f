#pragma once
// The program's profile, where the original kept its registry values:
// QSettings in INI form under the user's configuration folder, organisation
// "Norvane", application "Plover51". Sections and values keep their names;
// a "\" in a section name is written "/".

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>

class QSettings;

namespace plover51 {

inline constexpr char MakerKey[] = "Norvane";
// The application's name: the profile, the settings database, the default
// workspace and the window title carry it.
inline constexpr char ApplicationName[] = "Plover51";

std::unique_ptr<QSettings> OpenProfile();

int GetProfileInt(const QString &section, const QString &name, int defaultValue);
std::string GetProfileString(const QString &section, const QString &name, const std::string &defaultValue);
QByteArray GetProfileBytes(const QString &key);
// Profile writes report nothing, as the original's.
void WriteProfileInt(const QString &section, const QString &name, int value);
void WriteProfileString(const QString &section, const QString &name, const std::string &value);
void WriteProfileBytes(const QString &key, const QByteArray &bytes);
// The value as it stands (invalid when absent), and putting it back.
QVariant GetProfileValue(const QString &key);
void RestoreProfileValue(const QString &key, const QVariant &value);

// Deletes the program's whole profile tree.
void DeleteProfileTree();

}  // namespace plover51
