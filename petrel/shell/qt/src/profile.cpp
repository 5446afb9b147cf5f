/*
 * Keeps the preferences and the recent lists in a per-user INI file. Profile reads and writes
 * single values by section and key through QSettings, and the free functions turn them into
 * Settings and RecentList objects and back. Numbers with a limited range are checked while
 * loading, so callers get usable values even from a file edited by hand. Written values may stay
 * in memory until Sync() or until QSettings writes them itself.
 */
#include "petrel/shell/qt/profile.h"

namespace petrel {

namespace {

// QSettings takes the part before the slash as the group: "Settings" and "TabWidth" give
// "Settings/TabWidth", the key TabWidth under [Settings].
QString keyOf(const char *section, const char *key)
{
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key);
}

constexpr const char *kSettings = "Settings";
constexpr const char *kRecent = "Recent File List";

}  // namespace

Profile::Profile()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kMaker, kProgram))
{
    // The file is replaced as a whole, so a failed write does not leave half of one behind.
    settings_->setAtomicSyncRequired(true);
}

Profile::~Profile() = default;

QString Profile::fileName() const { return settings_->fileName(); }

bool Profile::Contains(const char *section, const char *key) const { return settings_->contains(keyOf(section, key)); }

int Profile::GetInt(const char *section, const char *key, int fallback) const
{
    // A missing key and a text that is no number both leave ok false and give the fallback; a
    // stored 0 is a real value and is returned.
    bool ok = false;
    const int value = settings_->value(keyOf(section, key)).toInt(&ok);
    return ok ? value : fallback;
}

QString Profile::GetString(const char *section, const char *key, const QString &fallback) const
{
    return settings_->value(keyOf(section, key), fallback).toString();
}

void Profile::WriteInt(const char *section, const char *key, int value)
{
    settings_->setValue(keyOf(section, key), value);
}

void Profile::WriteString(const char *section, const char *key, const QString &value)
{
    settings_->setValue(keyOf(section, key), value);
}

void Profile::Sync() { settings_->sync(); }

Settings LoadSettings(const Profile &p)
{
    Settings s;
    s.generateHexFile = p.GetInt(kSettings, "GenerateHexFile", 1) != 0;
    s.generateSymFile = p.GetInt(kSettings, "GenerateSymFile", 0) != 0;
    s.generateListFile = p.GetInt(kSettings, "GenerateListFile", 1) != 0;
    s.tabWidth = ValidTabWidth(p.GetInt(kSettings, "TabWidth", Settings::kDefaultTabWidth));
    s.fontSize = ValidFontSize(p.GetInt(kSettings, "FontSize", Settings::kDefaultFontSize));
    s.processorType = ValidProcessorType(p.GetInt(kSettings, "ProcessorType", Settings::kDefaultProcessorType));
    s.coverageState = p.GetInt(kSettings, "CoverageState", 0) != 0;
    s.appDirectory = p.GetString(kSettings, "AppDirectory").toStdString();
    s.lastWorkspace = p.GetString(kSettings, "LastWorkspace").toStdString();
    s.wordByteOrder = p.GetString(kSettings, "WordByteOrder", "0,1").toStdString();
    s.dwordByteOrder = p.GetString(kSettings, "DWordByteOrder", "0,1,2,3").toStdString();
    return s;
}

// The coverage state, the folders and the byte orders are not written here.
void WriteDefaultSettings(Profile &p, const Settings &s)
{
    p.WriteInt(kSettings, "FontSize", s.fontSize);
    p.WriteInt(kSettings, "TabWidth", s.tabWidth);
    p.WriteInt(kSettings, "ProcessorType", s.processorType);
    p.WriteInt(kSettings, "GenerateHexFile", s.generateHexFile ? 1 : 0);
    p.WriteInt(kSettings, "GenerateSymFile", s.generateSymFile ? 1 : 0);
    p.WriteInt(kSettings, "GenerateListFile", s.generateListFile ? 1 : 0);
}

namespace {

// Entries count from 0 but keys from 1: entry 0 of the files is "File1", entry 3 of the workspaces
// "Workspace4".
std::string recentKey(RecentKind kind, int n)
{
    return (kind == RecentKind::Files ? "File" : "Workspace") + std::to_string(n + 1);
}

}  // namespace

RecentList LoadRecentList(const Profile &p, RecentKind kind)
{
    RecentList list;
    for (int n = 0; n < RecentList::kSize; ++n)
        list.SetEntry(n, p.GetString(kRecent, recentKey(kind, n).c_str()).toStdString());
    return list;
}

void WriteRecentList(Profile &p, RecentKind kind, const RecentList &list)
{
    // Empty entries are written too, so no path of an earlier list stays behind in the file.
    for (int n = 0; n < RecentList::kSize; ++n)
        p.WriteString(kRecent, recentKey(kind, n).c_str(), QString::fromStdString(list.Entry(n)));
}

}  // namespace petrel
