#pragma once
// The private window messages of the main IDE: one table of numbers.
//
// A text that once travelled as a pointer in lParam travels as a
// platform::TextPayload; messageText reads it.

#include "platform/messages.h"

#include <string>

namespace plover51 {

// --- To the main frame -------------------------------------------------------
inline constexpr unsigned WM_FIND_GOTO_LINE = 1281;            // post; file and line from the Find in Files job
inline constexpr unsigned WM_BUILD_GOTO_ERROR = 1282;          // post; file, line and text from the Build pane
inline constexpr unsigned WM_TARGET_STOPPED = 1313;            // wParam low 16 bits = PC
inline constexpr unsigned WM_SIM_IO = 1314;                    // wParam 1: serial char in lParam; 16-19: port P0-P3
inline constexpr unsigned WM_CHECK_FILES_CHANGED = 1360;       // timer 3 runs the handler directly
inline constexpr unsigned WM_CARET_POSITION = 1361;            // send; wParam line, lParam column (0-based)
inline constexpr unsigned WM_TOOLCHAIN_CHANGED = 1362;         // post; optional text
inline constexpr unsigned WM_SET_TARGET_PANE = 1363;           // post; text
inline constexpr unsigned WM_SHOW_ERROR_TEXT = 1364;           // post; text
inline constexpr unsigned WM_SHOW_STATUS_TEXT = 1365;          // post; text
inline constexpr unsigned WM_BUILD_TEXT = 1366;                // post or send; text
inline constexpr unsigned WM_FILE_DOWNLOADED = 1367;           // post; file name
inline constexpr unsigned WM_SHOW_OUTPUT_BAR = 1368;           // post; wParam non-zero shows, 0 hides
inline constexpr unsigned WM_UPDATE_PROJECT_DIRECTORY = 1369;  // post; lParam step counter
inline constexpr unsigned WM_REFRESH_DEBUG_VIEWS = 1370;       // post
inline constexpr unsigned WM_SHOW_ERROR_FILE = 1372;           // post; error file path
inline constexpr unsigned WM_UPDATE_FRAME_TITLE = 1378;        // post
inline constexpr unsigned WM_REFRESH_WATCHES = 1413;           // post
inline constexpr unsigned WM_RELOAD_FIND_HISTORY = 1414;       // post
inline constexpr unsigned WM_SIM_TTY_CHAR = 1415;              // post; wParam character
inline constexpr unsigned WM_UPDATE_TTY_TABS = 1416;           // post
inline constexpr unsigned WM_SIM_PORT_CHANGED = 1417;          // post; wParam port 0-3, lParam value

// --- To the frame, passed on to the project manager bar ----------------------
inline constexpr unsigned WM_PM_DOC_MODIFIED = 1371;
inline constexpr unsigned WM_PM_UPDATE_TREE = 1376;  // wParam project, lParam module or 0
inline constexpr unsigned WM_PM_ADD_MODULE_TO_PROJECT = 1379;
inline constexpr unsigned WM_PM_DROP_FILES = 1380;
inline constexpr unsigned WM_PM_BEGIN_DRAG = 1382;
inline constexpr unsigned WM_PM_DRAG_MOVE = 1383;
inline constexpr unsigned WM_PM_DROP = 1384;
inline constexpr unsigned WM_PM_TOGGLE_DEBUG_INFO_ICON = 1387;  // double-click on the project's state icon
inline constexpr unsigned WM_PM_TOGGLE_DEBUG_INFO = 1388;       // double-click elsewhere on the project node
inline constexpr unsigned WM_PM_PROJECT_ENTER = 1389;
inline constexpr unsigned WM_PM_SAVE_MODULE = 1392;
inline constexpr unsigned WM_PM_OPEN_MODULE = 1393;        // double-click on a module node
inline constexpr unsigned WM_PM_OPEN_MODULE_ENTER = 1394;  // Enter on a module node
inline constexpr unsigned WM_PM_BEGIN_EDIT_MODULE = 1395;
inline constexpr unsigned WM_PM_RENAME_MODULE = 1396;
inline constexpr unsigned WM_PM_DOC_CLOSED = 1408;
inline constexpr unsigned WM_PM_DOC_OPENED = 1409;
inline constexpr unsigned WM_PM_DOC_SAVED = 1410;
inline constexpr unsigned WM_PM_REFRESH_MODULE_NODE = 1411;

// To the frame, which hands them to nobody.
inline constexpr unsigned WM_PM_BEGIN_EDIT_PROJECT = 1385;
inline constexpr unsigned WM_PM_END_EDIT_PROJECT = 1386;

// --- Posted straight to the project manager bar -------------------------------
inline constexpr unsigned WM_PM_ADD_NEW_MODULE = 1377;
inline constexpr unsigned WM_PM_DELETE_MODULES = 1412;

// --- To other windows --------------------------------------------------------
inline constexpr unsigned WM_TTY_CONNECT = 1299;        // TTY bar
inline constexpr unsigned WM_TTY_DISCONNECT = 1300;     // TTY bar
inline constexpr unsigned WM_MONITOR_CHARS = 1312;      // TTY terminal
inline constexpr unsigned WM_DOWNLOAD_PROGRESS = 1315;  // download dialog
inline constexpr unsigned WM_DOWNLOAD_DONE = 1316;      // download dialog; wParam 1 success, 2 failure
inline constexpr unsigned WM_OUTPUT_MSG_QUEUED = 1328;  // Build pane
inline constexpr unsigned WM_EDIT_VALUE = 1345;         // a debug tree
inline constexpr unsigned WM_REFRESH_VALUES = 1346;     // a debug tree
inline constexpr unsigned WM_SHOW_VALUES = 1348;        // a debug tree

// The frame ignores these while the application closes.
inline constexpr unsigned FirstClosingFilteredMessage = WM_TARGET_STOPPED;
inline constexpr unsigned LastClosingFilteredMessage = WM_SIM_PORT_CHANGED;

// The text a message carries, or null when it carries none.
inline const std::string *messageText(const platform::Message &message)
{
    const auto *payload = platform::payloadAs<platform::TextPayload>(message);
    return payload != nullptr ? &payload->text : nullptr;
}

}  // namespace plover51
