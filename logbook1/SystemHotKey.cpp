/*
 * Claims Alt+Enter from the X server and turns a press into a call of the given function.
 * grabAltReturn finds the keycode, takes the grabs and only then creates the object, which listens
 * as a native event filter. The object belongs to its owner, and its destructor gives the grabs
 * back.
 */
#include "SystemHotKey.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace zent::log1 {

namespace {
// The main Enter key; the one on the numeric keypad has a keysym of its own.
constexpr uint32_t kReturnKeysym = 0xff0d;
// The grab must also hold with Num Lock and Caps Lock on.
constexpr uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Searches the server's keyboard table for the first key that yields the keysym. With first = 8
// and per = 7, a match at index 196 is k = 28, keycode 36. Zero means not found, which is
// unambiguous because X keycodes start at 8.
uint8_t KeycodeOf(xcb_connection_t* c, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    auto cookie = xcb_get_keyboard_mapping(c, first, static_cast<uint8_t>(count));
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(c, cookie, nullptr);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    uint8_t found = 0;
    for (int k = 0; k < count && !found; ++k)
        for (int i = 0; i < per; ++i)
            if (syms[k * per + i] == keysym) {
                found = static_cast<uint8_t>(first + k);
                break;
            }
    // syms points into the reply, so it is freed only after the search.
    std::free(reply);
    return found;
}
}  // namespace

SystemHotKey::SystemHotKey(QObject* owner, std::function<void()> onKey) : QObject(owner), onKey_(std::move(onKey)) {}

// Each step that can fail comes before the object is created, so false leaves neither an object
// nor a grab behind.
bool SystemHotKey::grabAltReturn(QObject* owner, std::function<void()> onKey) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem) return false;
    const xcb_window_t root = screens.data->root;
    const uint8_t keycode = KeycodeOf(c, kReturnKeysym);
    if (!keycode) return false;
    bool ok = true;
    // X compares the modifiers of a grab exactly, so each lock state needs its own. The checked
    // request waits for the server's answer, which shows whether another client holds the key.
    for (uint16_t lock : kLockVariants) {
        auto cookie = xcb_grab_key_checked(c, 1, root, static_cast<uint16_t>(XCB_MOD_MASK_1 | lock), keycode,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
            std::free(e);
            ok = false;
        }
    }
    // All four or none: one refusal gives back those already granted. Releasing one that was not
    // granted has no effect.
    if (!ok) {
        for (uint16_t lock : kLockVariants)
            xcb_ungrab_key(c, keycode, root, static_cast<uint16_t>(XCB_MOD_MASK_1 | lock));
        xcb_flush(c);
        return false;
    }
    auto* hk = new SystemHotKey(owner, std::move(onKey));
    hk->connection_ = c;
    hk->root_ = root;
    hk->keycode_ = keycode;
    app->installNativeEventFilter(hk);
    return true;
}

// The filter is removed first, so no event reaches a half-destroyed object. The flush sends the
// releases now instead of leaving them in the buffer.
SystemHotKey::~SystemHotKey() {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (!c) return;
    for (uint16_t lock : kLockVariants)
        xcb_ungrab_key(c, keycode_, root_, static_cast<uint16_t>(XCB_MOD_MASK_1 | lock));
    xcb_flush(c);
}

bool SystemHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message) return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client; the type is in the lower seven.
    if ((ev->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(ev);
    // Only the Alt bit is tested, so lock states do not matter. A press reported for a window
    // other than the root is left to Qt.
    if (key->detail != keycode_ || !(key->state & XCB_MOD_MASK_1) || key->event != root_) return false;
    // Logged from the event loop, not inside the filter.
    QMetaObject::invokeMethod(this, [this] { if (onKey_) onKey_(); }, Qt::QueuedConnection);
    // True ends Qt's handling of this press. The queued call is dropped if the object is destroyed
    // before it runs.
    return true;
}

}  // namespace zent::log1
