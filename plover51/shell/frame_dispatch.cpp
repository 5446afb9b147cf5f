/*
 * Routes the frame's private messages by a table with one row for each message. dispatch first
 * drops messages that are ignored while closing, then looks up the row, and then passes the
 * message to the project manager or calls the frame's own handler. A result comes back only from a
 * handler or from a message that is sent on; every other path gives 0.
 */
#include "plover51/shell/frame_dispatch.h"

#include "plover51/shell/private_messages.h"

#include <algorithm>
#include <array>

namespace plover51 {

namespace {

using R = FrameRoute;
using D = Delivery;

// Takes the number and the name from one token, so the two cannot drift apart.
#define ROW(name, route, delivery)                                                                                     \
    FrameMessage { name, #name, route, delivery }

// The array's size follows from its rows, so a new message needs only a new row. Lookup takes the
// first match, so an id should appear once.
constexpr std::array Table{
    ROW(WM_FIND_GOTO_LINE, R::Frame, D::Post),
    ROW(WM_BUILD_GOTO_ERROR, R::Frame, D::Post),
    ROW(WM_TARGET_STOPPED, R::Frame, D::Either),
    ROW(WM_SIM_IO, R::Frame, D::Either),
    ROW(WM_CHECK_FILES_CHANGED, R::Frame, D::Either),
    ROW(WM_CARET_POSITION, R::Frame, D::Send),
    ROW(WM_TOOLCHAIN_CHANGED, R::Frame, D::Post),
    ROW(WM_SET_TARGET_PANE, R::Frame, D::Post),
    ROW(WM_SHOW_ERROR_TEXT, R::Frame, D::Post),
    ROW(WM_SHOW_STATUS_TEXT, R::Frame, D::Post),
    ROW(WM_BUILD_TEXT, R::Frame, D::Either),
    ROW(WM_FILE_DOWNLOADED, R::Frame, D::Post),
    ROW(WM_SHOW_OUTPUT_BAR, R::Frame, D::Post),
    ROW(WM_UPDATE_PROJECT_DIRECTORY, R::Frame, D::Post),
    ROW(WM_REFRESH_DEBUG_VIEWS, R::Frame, D::Post),
    ROW(WM_PM_DOC_MODIFIED, R::ProjectManager, D::Post),
    ROW(WM_SHOW_ERROR_FILE, R::Frame, D::Post),
    ROW(WM_PM_UPDATE_TREE, R::ProjectManager, D::Post),
    ROW(WM_UPDATE_FRAME_TITLE, R::Frame, D::Post),
    ROW(WM_PM_ADD_MODULE_TO_PROJECT, R::ProjectManager, D::Post),
    ROW(WM_PM_DROP_FILES, R::ProjectManager, D::Post),
    ROW(WM_PM_BEGIN_DRAG, R::ProjectManager, D::Send),
    ROW(WM_PM_DRAG_MOVE, R::ProjectManager, D::Send),
    ROW(WM_PM_DROP, R::ProjectManager, D::Send),
    ROW(WM_PM_BEGIN_EDIT_PROJECT, R::Nobody, D::Post),
    ROW(WM_PM_END_EDIT_PROJECT, R::Nobody, D::Post),
    ROW(WM_PM_TOGGLE_DEBUG_INFO_ICON, R::ProjectManager, D::Post),
    ROW(WM_PM_TOGGLE_DEBUG_INFO, R::ProjectManager, D::Post),
    ROW(WM_PM_PROJECT_ENTER, R::ProjectManager, D::Post),
    ROW(WM_PM_SAVE_MODULE, R::ProjectManager, D::Post),
    ROW(WM_PM_OPEN_MODULE, R::ProjectManager, D::Post),
    ROW(WM_PM_OPEN_MODULE_ENTER, R::ProjectManager, D::Post),
    ROW(WM_PM_BEGIN_EDIT_MODULE, R::ProjectManager, D::Post),
    ROW(WM_PM_RENAME_MODULE, R::ProjectManager, D::Post),
    ROW(WM_PM_DOC_CLOSED, R::ProjectManager, D::Send),
    ROW(WM_PM_DOC_OPENED, R::ProjectManager, D::Post),
    ROW(WM_PM_DOC_SAVED, R::ProjectManager, D::Send),
    ROW(WM_PM_REFRESH_MODULE_NODE, R::ProjectManager, D::Post),
    ROW(WM_REFRESH_WATCHES, R::Frame, D::Post),
    ROW(WM_RELOAD_FIND_HISTORY, R::Frame, D::Post),
    ROW(WM_SIM_TTY_CHAR, R::Frame, D::Post),
    ROW(WM_UPDATE_TTY_TABS, R::Frame, D::Post),
    ROW(WM_SIM_PORT_CHANGED, R::Frame, D::Post),
};

#undef ROW

}  // namespace

std::span<const FrameMessage> frameMessages() { return Table; }

const FrameMessage *findFrameMessage(unsigned id)
{
    auto it = std::find_if(Table.begin(), Table.end(), [id](const FrameMessage &m) { return m.id == id; });
    return it == Table.end() ? nullptr : &*it;
}

bool frameIgnoresWhileClosing(unsigned id)
{
    // Both ends belong to the range.
    return id >= FirstClosingFilteredMessage && id <= LastClosingFilteredMessage;
}

std::intptr_t FrameDispatcher::dispatch(const platform::Message &message) const
{
    // This comes before the lookup, so messages for the project manager are dropped as well.
    // closing_ is asked only for ids inside the range, and an empty one counts as not closing.
    if (frameIgnoresWhileClosing(message.id) && closing_ && closing_())
        return 0;
    const FrameMessage *row = findFrameMessage(message.id);
    // An unknown id and a row for Nobody, such as WM_PM_BEGIN_EDIT_PROJECT, end the same way.
    if (row == nullptr || row->route == FrameRoute::Nobody)
        return 0;
    if (row->route == FrameRoute::ProjectManager) {
        // Only a sent message can hand the project manager's result back to the caller. Any other
        // delivery is posted, and the answer is 0 at once.
        if (row->delivery == Delivery::Send)
            return platform::sendMessage(projectManager_, message.id, message.wParam, message.lParam, message.payload);
        platform::postMessage(projectManager_, message.id, message.wParam, message.lParam, message.payload);
        return 0;
    }
    // Delivery plays no part for the frame's own messages. Calling an empty std::function would
    // throw, so a handler set to nothing is treated like a missing one.
    auto handler = handlers_.find(message.id);
    return handler != handlers_.end() && handler->second ? handler->second(message) : 0;
}

}  // namespace plover51
