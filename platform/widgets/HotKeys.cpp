#include "HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace zent {

HotKeyGrab::Result FakeHotKeyGrab::grab(int id, Qt::Key key, Qt::KeyboardModifiers) {
    if (held.count(key)) return Result::Held;
    grabbed_[id] = key;
    return Result::Grabbed;
}

bool FakeHotKeyGrab::press(int id) {
    if (!grabbed_.count(id)) return false;
    if (onPressed) onPressed(id);
    return true;
}

namespace {

// The modifier states a key is grabbed under: Caps Lock and Num Lock must
// not stop a hot key.
constexpr uint16_t kLock = XCB_MOD_MASK_LOCK, kNumLock = XCB_MOD_MASK_2;
constexpr uint16_t kIgnored[] = {0, kLock, kNumLock, kLock | kNumLock};

uint32_t keysymOf(Qt::Key key) {
    switch (key) {
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Down: return 0xff54;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0xffbe + uint32_t(key - Qt::Key_F1);
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x61 + uint32_t(key - Qt::Key_A);
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + uint32_t(key - Qt::Key_0);
        return 0;
    }
}

uint16_t xcbMods(Qt::KeyboardModifiers mods) {
    uint16_t m = 0;
    if (mods & Qt::ShiftModifier) m |= XCB_MOD_MASK_SHIFT;
    if (mods & Qt::ControlModifier) m |= XCB_MOD_MASK_CONTROL;
    if (mods & Qt::AltModifier) m |= XCB_MOD_MASK_1;
    if (mods & Qt::MetaModifier) m |= XCB_MOD_MASK_4;
    return m;
}

class X11HotKeyGrab final : public HotKeyGrab, public QAbstractNativeEventFilter {
public:
    X11HotKeyGrab(xcb_connection_t* c) : c_(c) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11HotKeyGrab() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
        while (!grabs_.empty()) release(grabs_.back().id);
    }

    Result grab(int id, Qt::Key key, Qt::KeyboardModifiers mods) override {
        release(id);
        const xcb_keycode_t code = keycodeOf(keysymOf(key));
        if (code == 0) return Result::Unavailable;
        const uint16_t m = xcbMods(mods);
        bool held = false;
        std::vector<uint16_t> done;
        for (uint16_t extra : kIgnored) {
            // Owner events: while one of our windows has the keyboard the key
            // reaches it as usual (its shortcut), not through the root.
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(c_, 1, root_, uint16_t(m | extra), code,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* e = xcb_request_check(c_, cookie)) {
                held = true;
                std::free(e);
                break;
            }
            done.push_back(uint16_t(m | extra));
        }
        if (held) {
            for (uint16_t d : done) xcb_ungrab_key(c_, code, root_, d);
            xcb_flush(c_);
            return Result::Held;
        }
        grabs_.push_back({id, code, m});
        return Result::Grabbed;
    }

    void release(int id) override {
        for (auto it = grabs_.begin(); it != grabs_.end(); ++it) {
            if (it->id != id) continue;
            for (uint16_t extra : kIgnored) xcb_ungrab_key(c_, it->code, root_, uint16_t(it->mods | extra));
            xcb_flush(c_);
            grabs_.erase(it);
            return;
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_KEY_PRESS) return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
        if (k->event != root_) return false;
        const uint16_t state = uint16_t(k->state & ~(kLock | kNumLock) & 0xff);
        for (const Grab& g : grabs_)
            if (g.code == k->detail && g.mods == state) {
                if (onPressed) onPressed(g.id);
                return true;
            }
        return false;
    }

private:
    xcb_keycode_t keycodeOf(uint32_t keysym) {
        if (keysym == 0) return 0;
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const xcb_keycode_t first = setup->min_keycode, last = setup->max_keycode;
        auto cookie = xcb_get_keyboard_mapping(c_, first, uint8_t(last - first + 1));
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(c_, cookie, nullptr);
        if (!reply) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int per = reply->keysyms_per_keycode;
        const int count = xcb_get_keyboard_mapping_keysyms_length(reply);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            if (syms[i] == keysym) found = xcb_keycode_t(first + i / per);
        std::free(reply);
        return found;
    }

    struct Grab {
        int id;
        xcb_keycode_t code;
        uint16_t mods;
    };
    xcb_connection_t* c_;
    xcb_window_t root_;
    std::vector<Grab> grabs_;
};

} // namespace

std::unique_ptr<HotKeyGrab> systemHotKeyGrab() {
    auto* app = qGuiApp;
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11HotKeyGrab>(x11->connection());
}

} // namespace zent
