/*
 * Asks the X server for the keyboard's light mask and turns two of its bits into lock states; a
 * build without PLOVER51_KEYBOARD_XCB gives nothing.
 */
#include "plover51/shell/keyboard_locks.h"

#include <QGuiApplication>

#ifdef PLOVER51_KEYBOARD_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace plover51 {

std::optional<KeyboardLocks> ReadKeyboardLocks()
{
#ifdef PLOVER51_KEYBOARD_XCB
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return std::nullopt;
    // Waits for the server's answer; with no error pointer passed, a failure shows only as a null
    // reply.
    xcb_get_keyboard_control_reply_t *reply =
        xcb_get_keyboard_control_reply(connection, xcb_get_keyboard_control(connection), nullptr);
    if (reply == nullptr)
        return std::nullopt;
    // The first light is Caps Lock's, the second Num Lock's.
    const KeyboardLocks locks{(reply->led_mask & 1u) != 0, (reply->led_mask & 2u) != 0};
    // xcb leaves freeing the reply to the caller.
    std::free(reply);
    return locks;
#else
    return std::nullopt;
#endif
}

}  // namespace plover51
