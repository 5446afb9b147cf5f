#pragma once
// The IDE-wide accessors: the rest of the main IDE reaches the application
// object and the main frame through these free functions.

#include "platform/prompter.h"
#include "plover51/debug/memval.h"
#include "plover51/shell/file_kind.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Document;
}

namespace plover51 {

// --- Settings and state ----------------------------------------------------
std::uint32_t GetObjectVersion();
// The base path (no extension) of the current debug output.
void SetDebugBasePath(const std::string &path);
bool IsWorkspaceMissing();
int GetToolChain();
int GetMicrocontrollerFamily();
int GetTarget();
void SetToolChain(int toolChain);
void SetMicrocontrollerFamily(int family);
void SetTarget(int target);
bool IsSimulatorTarget();
std::string GetIncludeDirectory();
std::string GetWorkDirectory();
std::string GetQuentaPath();
// False, and no change, when the text equals the old one ignoring case.
bool SetWorkDirectory(const std::string &directory);
bool SetQuentaPath(const std::string &path);
platform::Document *GetErrorDocument();
// The one error document, made on first use and emptied each time.
platform::Document *NewErrorDocument();
bool IsAppClosing();
int GetIdeMode();
int GetDebugState();
// Nothing without a main window.
void SetDebugState(int state);
bool IsDebugInfoEnabled();
// The TTY bar's settings; without one 0, 10 and -1.
int GetTtyCharDelay();
int GetTtyLineDelay();
int GetTtyLineAck();

// --- SFR list and the active watch list ------------------------------------
// Positions iterate: the first call gives the first element and advances
// the caller's position; null at the end.
bool IsSfrListEmpty();
void AddSfr(std::unique_ptr<MEMVAL> value);
void DeleteFirstSfr();
// The first SFR of that name, ignoring case, or null.
MEMVAL *FindSfr(const std::string &name);
MEMVAL *GetFirstSfr(std::size_t &position);
MEMVAL *GetNextSfr(std::size_t &position);
// The "SFR File" setting; when it is empty, sfr<n>.inc in the Include
// Directory, n being the active executable project's processor (51
// without one).
std::string GetSfrFileName();
// The watches of the active executable project, else the default watches
// the settings database keeps.
void AddWatch(std::unique_ptr<MEMVAL> value);
// Nothing (and the value is dropped) when after is not in the list.
void InsertWatchAfter(std::unique_ptr<MEMVAL> value, const MEMVAL *after);
MEMVAL *GetFirstWatch(std::size_t &position);
MEMVAL *GetNextWatch(std::size_t &position);
// Takes the element out and hands it back; null when it is not in the list.
std::unique_ptr<MEMVAL> RemoveWatch(const MEMVAL *value);

// --- Option strings (kind 1 assembler, 2 C compiler) ------------------------
// False, with an empty text, for another kind.
bool CopyDefaultOptions(int kind, std::string &text);
// The option library's default text; its result (0 for another kind).
int GetDefaultOptions(int kind, std::string &text);
int SetOptionsDialogTitle(int kind, const char *title);
// The option library's sheet on the text, owned by the main window; above
// 0 after OK with the edited text.
int RunOptionsDialog(int kind, std::string &text);

// --- Files -----------------------------------------------------------------
// GetFileKind, GetDefaultExtension and IsExtensionOfKind: file_kind.h;
// RemoveFile, CopyFileContents and MoveFileByCopy: file_helpers.h.

// After a build ends with an unexpected exception: the main window steps
// aside for a warning and comes back as it was. The button pressed; 0
// without a main window.
int ShowOperationFailedWarning();

}  // namespace plover51
