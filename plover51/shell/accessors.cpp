/*
 * Forwards free function calls to the application object, its settings and hooks, or the main
 * frame. Whatever goes through app() needs the application to exist, while frame() accepts that it
 * or its window is absent, and the state queries then return a fixed default. The watch functions
 * first choose the active list, and the SFR functions use the application's one list. The lists
 * own their elements, so the MEMVAL pointers handed out are borrowed and end with the element.
 */
#include "plover51/shell/accessors.h"

#include "optbox51/optbox51.h"
#include "plover51/debug/record_version.h"
#include "plover51/debug/sfr_file.h"
#include "plover51/shell/doc_templates.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/plover_app.h"

#include <algorithm>
#include <strings.h>

namespace plover51 {

namespace {

CPLOVERApp &app() { return *ThePloverApp(); }

ZIDEFrameWnd *frame()
{
    CPLOVERApp *a = ThePloverApp();
    return a != nullptr ? a->mainFrame() : nullptr;
}

bool equalIgnoringCase(const std::string &a, const std::string &b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

bool setIfDifferent(std::string &field, const std::string &text)
{
    if (equalIgnoringCase(field, text))
        return false;
    field = text;
    return true;
}

// Falls back to the default watches in two cases: the hook is not set, or it returns null. The
// choice is made anew on each call, so a position taken before the active project changes may then
// index another list.
WatchList &activeWatches()
{
    if (const auto &projectList = app().hooks().project.activeWatchList)
        if (WatchList *list = projectList())
            return *list;
    return app().defaultWatches();
}

// The position is the index of the next element. At the end it is left alone, so further calls
// keep returning null. Removing an element already returned shifts the later ones down: with A, B,
// C and position 1 after A, removing A makes the next call return C and skip B.
MEMVAL *at(WatchList &list, std::size_t &position)
{
    if (position >= list.size())
        return nullptr;
    return list[position++].get();
}

WatchList::iterator find(WatchList &list, const MEMVAL *value)
{
    return std::find_if(list.begin(), list.end(), [value](const auto &v) { return v.get() == value; });
}

}  // namespace

std::uint32_t GetObjectVersion() { return ProjectFileVersion; }
void SetDebugBasePath(const std::string &path) { app().debugBasePath = path; }
bool IsWorkspaceMissing() { return app().isWorkspaceMissing(); }
int GetToolChain() { return app().settings().toolChain; }
int GetMicrocontrollerFamily() { return app().settings().microcontrollerFamily; }
int GetTarget() { return app().settings().target; }
// This and the next two setters go through the application's own methods, while the two path
// setters further down write the settings field directly.
void SetToolChain(int toolChain) { app().SetToolChain(toolChain); }
void SetMicrocontrollerFamily(int family) { app().SetMicrocontrollerFamily(family); }
void SetTarget(int target) { app().SetTarget(target); }
bool IsSimulatorTarget() { return GetTarget() == 0; }
std::string GetIncludeDirectory() { return app().settings().includeDirectory; }
std::string GetWorkDirectory() { return app().settings().workDirectory; }
std::string GetQuentaPath() { return app().settings().quentaPath; }
bool SetWorkDirectory(const std::string &directory)
{
    return setIfDifferent(app().settings().workDirectory, directory);
}
bool SetQuentaPath(const std::string &path) { return setIfDifferent(app().settings().quentaPath, path); }
platform::Document *GetErrorDocument() { return app().errorDocument(); }

platform::Document *NewErrorDocument()
{
    platform::DocumentTemplate *errors = app().documents().findTemplate(ErrorTemplateId);
    return errors != nullptr ? errors->openDocumentFile(QString(), true) : nullptr;
}

bool IsAppClosing() { return app().isClosing(); }

int GetIdeMode()
{
    ZIDEFrameWnd *f = frame();
    return f != nullptr ? f->IdeMode() : 0;
}

int GetDebugState()
{
    ZIDEFrameWnd *f = frame();
    return f != nullptr ? f->DebugState() : 0;
}

void SetDebugState(int state)
{
    if (ZIDEFrameWnd *f = frame())
        f->SetDebugState(state);
}

bool IsDebugInfoEnabled()
{
    ZIDEFrameWnd *f = frame();
    return f != nullptr && f->IsDebugInfoEnabled();
}

int GetTtyCharDelay()
{
    // The hook is called only when there is a main window and the hook is set. A result of 0 can
    // therefore mean a missing window, a missing hook or a real delay of 0; the next two functions
    // work alike with their own defaults.
    const auto &delay = app().hooks().tty.charDelay;
    return frame() != nullptr && delay ? delay() : 0;
}

int GetTtyLineDelay()
{
    const auto &delay = app().hooks().tty.lineDelay;
    return frame() != nullptr && delay ? delay() : 10;
}

int GetTtyLineAck()
{
    const auto &ack = app().hooks().tty.lineAck;
    return frame() != nullptr && ack ? ack() : -1;
}

bool IsSfrListEmpty() { return app().sfrList().empty(); }
// A name already in the list is not refused, and FindSfr then returns the earlier element. The
// value must not be null, because FindSfr reads the name of each element it passes.
void AddSfr(std::unique_ptr<MEMVAL> value) { app().sfrList().push_back(std::move(value)); }

// Destroys the element, so pointers to it from FindSfr or an iteration become invalid. Repeating
// the call until IsSfrListEmpty is true clears the list.
void DeleteFirstSfr()
{
    WatchList &list = app().sfrList();
    if (!list.empty())
        list.erase(list.begin());
}

MEMVAL *FindSfr(const std::string &name)
{
    for (const auto &sfr : app().sfrList())
        if (equalIgnoringCase(sfr->name(), name))
            return sfr.get();
    return nullptr;
}

MEMVAL *GetFirstSfr(std::size_t &position)
{
    position = 0;
    return at(app().sfrList(), position);
}

MEMVAL *GetNextSfr(std::size_t &position) { return at(app().sfrList(), position); }
std::string GetSfrFileName()
{
    if (!app().settings().sfrFile.empty())
        return app().settings().sfrFile;
    constexpr int DefaultProcessor = 51;
    // DefaultProcessor covers both a hook that is not set and one that yields no processor.
    const auto &processor = app().hooks().project.activeProcessor;
    return SfrDefinitionPath(GetIncludeDirectory(),
                             processor ? processor().value_or(DefaultProcessor) : DefaultProcessor);
}
void AddWatch(std::unique_ptr<MEMVAL> value) { activeWatches().push_back(std::move(value)); }

void InsertWatchAfter(std::unique_ptr<MEMVAL> value, const MEMVAL *after)
{
    WatchList &list = activeWatches();
    auto it = find(list, after);
    // After the last element, it + 1 is end() and the insert appends. The end iterator itself must
    // not be advanced, hence the test.
    if (it != list.end())
        list.insert(it + 1, std::move(value));
}

MEMVAL *GetFirstWatch(std::size_t &position)
{
    position = 0;
    return at(activeWatches(), position);
}

MEMVAL *GetNextWatch(std::size_t &position) { return at(activeWatches(), position); }

std::unique_ptr<MEMVAL> RemoveWatch(const MEMVAL *value)
{
    WatchList &list = activeWatches();
    auto it = find(list, value);
    if (it == list.end())
        return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the object the caller
    // is to receive.
    std::unique_ptr<MEMVAL> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// Reads the strings the application keeps, where GetDefaultOptions asks the option library. For
// another kind this one clears the text, while GetDefaultOptions leaves it as it was.
bool CopyDefaultOptions(int kind, std::string &text)
{
    const DefaultOptionStrings &options = app().defaultOptions();
    switch (kind) {
    case AsmOptionKind: text = options.asmOptions; return true;
    case COptionKind: text = options.cOptions; return true;
    default: text.clear(); return false;
    }
}

int GetDefaultOptions(int kind, std::string &text)
{
    switch (kind) {
    case AsmOptionKind: return GetDefaultTovan51v1Properties(nullptr, &text);
    case COptionKind: return GetDefaultFenn51v1Properties(nullptr, &text);
    default: return 0;
    }
}

int SetOptionsDialogTitle(int kind, const char *title)
{
    switch (kind) {
    case AsmOptionKind: return SetTovan51v1PropertiesDlgTitle(title);
    case COptionKind: return SetFenn51v1PropertiesDlgTitle(title);
    default: return 0;
    }
}

int RunOptionsDialog(int kind, std::string &text)
{
    switch (kind) {
    case AsmOptionKind: return DlgSetTovan51v1Properties(frame(), nullptr, &text);
    case COptionKind: return DlgSetFenn51v1Properties(frame(), nullptr, &text);
    default: return 0;
    }
}

int ShowOperationFailedWarning()
{
    ZIDEFrameWnd *f = frame();
    if (f == nullptr)
        return 0;
    // Read before the window is minimized, since it decides between showMaximized and showNormal
    // once the box is answered.
    const bool maximized = f->isMaximized();
    f->showMinimized();
    platform::beep(platform::IconKind::Warning);
    const platform::Answer answer = platform::showMessageBox(
        "Plover51 warning : cannot complete requested operation...",
        "The requested operation could not be completed.\r\n\r\nThis does not necessarily imply an error.  If you\r\n"
        "have several applications running, consider closing\r\nsome of them.\r\n\r\nIt is recommended that you "
        "save your work.",
        platform::IconKind::Error);
    if (maximized)
        f->showMaximized();
    else
        f->showNormal();
    return static_cast<int>(answer);
}

}  // namespace plover51
