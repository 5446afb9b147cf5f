// The application's settings: section "Settings" of the profile, the
// settings database and the default option strings.

#include "plover51/shell/accessors.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/profile.h"
#include "plover51/shell/settings_database.h"

#include <cstdio>

namespace plover51 {

namespace {

const QString SettingsSection = QString::fromLatin1(SettingsSectionName);

// Pairs a profile key with the AppSettings member behind it. The pointer to member lets one loop
// both read and write, so a further text setting takes a row in TextValues and no new code.
struct TextValue {
    const char *name;
    std::string AppSettings::*field;
};

struct NumberValue {
    const char *name;
    int AppSettings::*field;
};

// In the order they are written.
constexpr TextValue TextValues[] = {
    {"Work Directory", &AppSettings::workDirectory},
    {"Environment Work Directory", &AppSettings::environmentWorkDirectory},
    {"Install Directory", &AppSettings::installDirectory},
    {"Include Directory", &AppSettings::includeDirectory},
    {"Binary Directory", &AppSettings::binaryDirectory},
    {"Help Directory", &AppSettings::helpDirectory},
    {"SFR File", &AppSettings::sfrFile},
    {"Quenta Path", &AppSettings::quentaPath},
};

constexpr NumberValue NumberValues[] = {
    {"Microcontroller Family", &AppSettings::microcontrollerFamily},
    {"Target", &AppSettings::target},
    {"Tool Chain", &AppSettings::toolChain},
};

// Adapts GetDefaultOptions to DefaultOptionSource: a result of 0 or less becomes nullopt, which
// makes the reset below leave that option string untouched.
DefaultOptionSource libraryDefaults()
{
    return [](int kind) -> std::optional<std::string> {
        std::string text;
        if (GetDefaultOptions(kind, text) <= 0)
            return std::nullopt;
        return text;
    };
}

}  // namespace

// Walks both tables in the direction store gives. On a load the member's present value goes along
// as the fallback, so values set beforehand, such as the "quenta" initialiser of quentaPath, serve
// as the defaults.
void CPLOVERApp::LoadSaveSettings(bool store)
{
    for (const TextValue &v : TextValues) {
        const QString name = QString::fromLatin1(v.name);
        if (store)
            WriteProfileString(SettingsSection, name, settings_.*v.field);
        else
            settings_.*v.field = GetProfileString(SettingsSection, name, settings_.*v.field);
    }
    for (const NumberValue &v : NumberValues) {
        const QString name = QString::fromLatin1(v.name);
        if (store)
            WriteProfileInt(SettingsSection, name, settings_.*v.field);
        else
            settings_.*v.field = GetProfileInt(SettingsSection, name, settings_.*v.field);
    }
}

bool CPLOVERApp::LoadSaveDatabase(bool store)
{
    const std::string path = DatabasePath();
    if (store) {
        if (!saveSettingsDatabaseFile(path, defaultBreakpoints_, defaultWatches_, defaultOptions_.asmOptions,
                                      defaultOptions_.cOptions))
            return false;
        // The lists are emptied once they are on disk; a failed write returns earlier and keeps
        // them. A second store without refilling them would write empty lists.
        defaultBreakpoints_.clear();
        defaultWatches_.clear();
        return true;
    }
    DatabaseFileLoad load = loadSettingsDatabaseFile(path, memoryPages_.get());
    // Without a loaded database only the option strings are reset. The breakpoint and watch lists
    // keep what they held, and the caller still gets true.
    if (load.status != DatabaseFileStatus::Loaded)
        return ResetDefaultOptionStrings();
    defaultBreakpoints_ = std::move(load.content.breakpoints);
    defaultWatches_ = std::move(load.content.watches);
    // Each option string is optional in the database: one that is absent leaves the string already
    // held, which CompleteDefaultOptionStrings can fill if it is empty.
    if (load.content.asmOptions)
        defaultOptions_.asmOptions = std::move(*load.content.asmOptions);
    if (load.content.cOptions)
        defaultOptions_.cOptions = std::move(*load.content.cOptions);
    return true;
}

bool CPLOVERApp::ResetDefaultOptionStrings()
{
    // The namespace is needed here: inside the class the plain name finds this member, which takes
    // no arguments, and hides the free function.
    plover51::ResetDefaultOptionStrings(defaultOptions_, settings_.includeDirectory, libraryDefaults());
    return true;
}

bool CPLOVERApp::CompleteDefaultOptionStrings()
{
    plover51::CompleteDefaultOptionStrings(defaultOptions_, settings_.includeDirectory, libraryDefaults());
    return true;
}

void CPLOVERApp::ResetToDefaults()
{
    if (FormatMessageBox(MB_ICONWARNING | MB_YESNO,
                         "This command will clear the following and revert\n to the original configuration\n\n"
                         " - serial port settings\n - TTY window font and colors\n - program directories\n"
                         " - custom toolbars and menus\n\n The program will then terminate and the defaults\n"
                         " will take effect next time you run the program.\n\n Continue ?") != platform::Answer::Yes)
        return;
    // Projects are closed before anything is deleted, so a refusal here leaves the profile and the
    // database as they were.
    if (hooks_.project.closeAllProjects && !hooks_.project.closeAllProjects(true))
        return;
    DeleteProfileTree();
    std::remove(DatabasePath().c_str());
    if (frame_) {
        if (hooks_.tty.disconnect)
            hooks_.tty.disconnect();
        // Queued, so the command runs from the event loop after this function has returned and not
        // in the middle of it.
        QMetaObject::invokeMethod(
            frame_,
            [frame = frame_] {
                if (frame)
                    frame->commands().execute(57665);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace plover51
