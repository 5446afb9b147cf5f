// The stand-alone IDE's profile: QSettings in INI format under the maker's
// key, with the sections and keys of the program (Settings, Recent File
// List, WindowPlacement, ...). Saves replace the file only by a complete
// new one.
#pragma once

#include "petrel/shell/recent_list.h"
#include "petrel/shell/settings.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace petrel {

class Profile {
public:
    static constexpr const char *kMaker = "Tamsel";
    static constexpr const char *kProgram = "Petrel";

    Profile();
    ~Profile();
    Profile(const Profile &) = delete;
    Profile &operator=(const Profile &) = delete;

    // The file behind it, for messages and tests.
    QString fileName() const;

    bool Contains(const char *section, const char *key) const;
    int GetInt(const char *section, const char *key, int fallback) const;
    QString GetString(const char *section, const char *key, const QString &fallback = {}) const;
    void WriteInt(const char *section, const char *key, int value);
    void WriteString(const char *section, const char *key, const QString &value);
    // Writes what is pending to the file now.
    void Sync();

private:
    std::unique_ptr<QSettings> settings_;
};

// Section "Settings"; every value within its range.
Settings LoadSettings(const Profile &profile);
// The values the Default Settings dialog changes.
void WriteDefaultSettings(Profile &profile, const Settings &settings);

// Section "Recent File List": "File1" to "File4", "Workspace1" to "Workspace4".
enum class RecentKind { Files, Workspaces };
RecentList LoadRecentList(const Profile &profile, RecentKind kind);
void WriteRecentList(Profile &profile, RecentKind kind, const RecentList &list);

}  // namespace petrel
