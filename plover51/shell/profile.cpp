/*
 * Reads and writes single values of the user's INI profile. Each function opens its own QSettings
 * for one operation, and its destruction writes pending changes back, so no state is shared
 * between calls. The int and string functions join section and name with "/"; the others take the
 * whole key.
 */
#include "plover51/shell/profile.h"

#include <QSettings>

namespace plover51 {

namespace {

QString key(const QString &section, const QString &name) { return section + QLatin1Char('/') + name; }

}  // namespace

std::unique_ptr<QSettings> OpenProfile()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(MakerKey),
                                       QString::fromLatin1(ApplicationName));
}

int GetProfileInt(const QString &section, const QString &name, int defaultValue)
{
    bool ok = false;
    // A missing key yields the default through value(); stored text that is no number clears ok
    // and yields it too.
    const int value = OpenProfile()->value(key(section, name), defaultValue).toInt(&ok);
    return ok ? value : defaultValue;
}

std::string GetProfileString(const QString &section, const QString &name, const std::string &defaultValue)
{
    const QVariant value = OpenProfile()->value(key(section, name));
    // Only an absent key gives the default; a stored empty string comes back empty.
    return value.isValid() ? value.toString().toStdString() : defaultValue;
}

QByteArray GetProfileBytes(const QString &name) { return OpenProfile()->value(name).toByteArray(); }

void WriteProfileInt(const QString &section, const QString &name, int value)
{
    OpenProfile()->setValue(key(section, name), value);
}

void WriteProfileString(const QString &section, const QString &name, const std::string &value)
{
    OpenProfile()->setValue(key(section, name), QString::fromStdString(value));
}

void WriteProfileBytes(const QString &name, const QByteArray &bytes) { OpenProfile()->setValue(name, bytes); }

QVariant GetProfileValue(const QString &name) { return OpenProfile()->value(name); }

void RestoreProfileValue(const QString &name, const QVariant &value)
{
    auto profile = OpenProfile();
    // An invalid value means the key was absent when read, so it is removed instead of stored.
    if (value.isValid())
        profile->setValue(name, value);
    else
        profile->remove(name);
}

void DeleteProfileTree()
{
    auto profile = OpenProfile();
    profile->clear();
    profile->sync();
}

}  // namespace plover51
