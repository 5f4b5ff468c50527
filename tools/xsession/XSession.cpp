/*
 * Runs a private Xvfb server and an openbox window manager as child processes, and talks to that
 * server over an xcb connection of its own, apart from the one Qt opens. Control starts in
 * start(), which launches the pair once; the connection made there is what every later query and
 * action works through, so they need a session that start() returned. Queries read window lists
 * from the root window or walk the window tree. Actions go out either as client messages for the
 * window manager or as XTEST input that the server treats like a real device.
 */
#include "XSession.h"

#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xsession {

namespace {

// One deadline made from this covers both waits in launch(): the window manager gets what the
// server left over.
constexpr int kStartMs = 60000; // a busy machine can take long to start a server

// Starts `argv` with `env`, output discarded; the child ends when this
// process does. `keepFd` stays open in the child (-1: none).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd) {
    // The pointer arrays are built before fork(), so the child allocates nothing before execve().
    // They borrow the strings of argv and env, and execve() needs the closing null.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Taken before fork() so that the child has something to compare its parent with.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    // The parent leaves here, also with -1 when fork() failed; alive() counts that as not running.
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl() took effect, the death signal would never come. A changed
    // parent id shows that case.
    if (getppid() != parent) _exit(1);
    const int nul = open("/dev/null", O_RDWR);
    if (nul >= 0) {
        dup2(nul, 0);
        dup2(nul, 1);
        dup2(nul, 2);
    }
    // Drops descriptors inherited from the test program, such as the read end of the pipe. keepFd
    // must keep its number, since the server is told that number on its command line.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
    execve(args[0], args.data(), envp.data());
    // Reached only when execve() failed. _exit() skips the exit handlers and buffered output
    // copied from the parent.
    _exit(127);
}

// Copies this process's environment with DISPLAY replaced; an empty `display` leaves the variable
// out, as for the server itself.
std::vector<std::string> environmentWith(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// waitpid() gives 0 while the child runs; once it has ended, the call reaps it and later calls
// fail, so the answer stays false. The pid > 0 test matters because 0 and -1 would ask about other
// children.
bool alive(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

} // namespace

struct XSession::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t stackingList = 0, clientList = 0, supportingCheck = 0, closeWindow = 0, activeWindow = 0;

    // The 0 after the connection asks the server to create a missing atom, so names can be looked
    // up before the window manager runs. A failed request gives 0.
    xcb_atom_t atom(const char* name) const {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }
    // Reads a window list from the root, at most 4096 entries. The value length is in bytes: 12
    // bytes make 3 windows. A property that is not set has format 0 and gives an empty list.
    std::vector<quint32> windows(xcb_atom_t property) const {
        std::vector<quint32> out;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
            out.assign(w, w + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return out;
    }
    // `window` is the window meant, but the event goes to the root with the substructure masks,
    // where a window manager listens. `data` may hold at most five values; the rest stay zero. The
    // flush is needed because no reply is awaited.
    void sendToRoot(xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data) const {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = type;
        int i = 0;
        for (uint32_t d : data) ev.data.data32[i++] = d;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c);
    }
};

// The outcome is kept for the whole process: a failed launch is not tried again, and later callers
// get the same reason.
XSession* XSession::start(QString* why) {
    static XSession* session = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto* s = new XSession;
        if (s->launch(&failure)) session = s;
    }
    if (!session && why) *why = failure;
    return session;
}

bool XSession::launch(QString* why) {
    const std::string xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toStdString();
    const std::string openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")).toStdString();
    if (xvfb.empty() || openbox.empty()) {
        *why = QStringLiteral("Xvfb and openbox are needed (scripts/install-deps installs them)");
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *why = QStringLiteral("no pipe");
        return false;
    }
    const pid_t server = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1366x768x24", "-nolisten",
                                "tcp", "-noreset"},
                               environmentWith({}), fds[1]);
    // With the parent's write end closed, read() reports end of file if the server dies, and the
    // loop below stops early.
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Short polls let the deadline be checked even when nothing arrives. The number may come
        // in pieces, so only the newline completes it: "99\n" becomes ":99".
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, std::size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        *why = QStringLiteral("Xvfb did not start");
        return false;
    }
    const std::string display = ":" + number.substr(0, number.find('\n'));

    x_ = new Connection;
    x_->c = xcb_connect(display.c_str(), nullptr);
    // xcb_connect() returns an object even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(x_->c)) {
        *why = QStringLiteral("no connection to Xvfb");
        return false;
    }
    x_->root = xcb_setup_roots_iterator(xcb_get_setup(x_->c)).data->root;
    x_->stackingList = x_->atom("_NET_CLIENT_LIST_STACKING");
    x_->clientList = x_->atom("_NET_CLIENT_LIST");
    x_->supportingCheck = x_->atom("_NET_SUPPORTING_WM_CHECK");
    x_->closeWindow = x_->atom("_NET_CLOSE_WINDOW");
    x_->activeWindow = x_->atom("_NET_ACTIVE_WINDOW");

    const pid_t wm = spawn({openbox, "--sm-disable"}, environmentWith(display), -1);
    // The window manager has taken the screen once it names its check window.
    bool ready = false;
    // Gives up at once when either process ends. The property holds one window id, so 4 bytes mean
    // it is set; unset gives length 0.
    while (!ready && alive(wm) && alive(server) && std::chrono::steady_clock::now() < deadline) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            x_->c, xcb_get_property(x_->c, 0, x_->root, x_->supportingCheck, XCB_ATOM_WINDOW, 0, 1), nullptr);
        ready = r && xcb_get_property_value_length(r) == 4;
        std::free(r);
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ready) {
        *why = QStringLiteral("openbox did not take the screen");
        return false;
    }
    // Changed only after everything has succeeded, so a failed start leaves this process's
    // environment as it was.
    qputenv("DISPLAY", QByteArray::fromStdString(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

std::vector<quint32> XSession::stacking() const { return x_->windows(x_->stackingList); }

// Compares positions in the bottom-to-top list: with A, B, C, C (2) is above A (0). A window
// missing from the list keeps -1, which makes the answer false.
bool XSession::isAbove(WId upper, WId lower) const {
    const std::vector<quint32> order = stacking();
    int u = -1, l = -1;
    for (int i = 0; i < int(order.size()); ++i) {
        if (order[std::size_t(i)] == upper) u = i;
        if (order[std::size_t(i)] == lower) l = i;
    }
    return u >= 0 && l >= 0 && u > l;
}

// Only siblings have a stacking order between them, so both windows are first traced to their
// ancestors directly under the root, then compared there.
bool XSession::isAboveOnScreen(WId upper, WId lower) const {
    const auto children = [this](xcb_window_t w, xcb_window_t* parent) {
        std::vector<xcb_window_t> out;
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(x_->c, xcb_query_tree(x_->c, w), nullptr);
        if (r) {
            const xcb_window_t* c = xcb_query_tree_children(r);
            out.assign(c, c + xcb_query_tree_children_length(r));
            if (parent) *parent = r->parent;
        }
        std::free(r);
        return out;
    };
    // Climbs until the parent is the root: a client inside a frame yields the frame, an unframed
    // drop-down yields itself. A failed query leaves the parent 0 and ends the climb; 32 levels
    // bound it.
    const auto outermost = [&](xcb_window_t w) {
        for (int depth = 0; depth < 32 && w; ++depth) {
            xcb_window_t parent = 0;
            children(w, &parent);
            if (parent == x_->root || parent == 0) return w;
            w = parent;
        }
        return xcb_window_t(0);
    };
    const xcb_window_t u = outermost(xcb_window_t(upper)), l = outermost(xcb_window_t(lower));
    const std::vector<xcb_window_t> order = children(x_->root, nullptr); // bottom to top
    int ui = -1, li = -1;
    for (int i = 0; i < int(order.size()); ++i) {
        if (order[std::size_t(i)] == u) ui = i;
        if (order[std::size_t(i)] == l) li = i;
    }
    return ui >= 0 && li >= 0 && ui > li;
}

bool XSession::isManaged(WId w) const {
    for (quint32 id : x_->windows(x_->clientList))
        if (id == w) return true;
    return false;
}

// The server's value is passed on as it is, so 1 (PointerRoot, focus follows the pointer) can come
// back as well as a window id.
quint32 XSession::focusWindow() const {
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(x_->c, xcb_get_input_focus(x_->c), nullptr);
    const quint32 w = r ? r->focus : 0;
    std::free(r);
    return w;
}

// This message carries the time first, then the source; 2 marks a direct user action.
void XSession::closeByTitleBar(WId w) const { x_->sendToRoot(xcb_window_t(w), x_->closeWindow, {XCB_CURRENT_TIME, 2}); }

// Here the source comes first, then the time, then the requester's active window (0: none), unlike
// the close message.
void XSession::activate(WId w) const { x_->sendToRoot(xcb_window_t(w), x_->activeWindow, {2, XCB_CURRENT_TIME, 0}); }

// XTEST takes keycodes, so the keysym is looked up in the server's keyboard mapping first. A
// keysym without a key presses nothing.
void XSession::pressKey(quint32 keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(x_->c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* r =
        xcb_get_keyboard_mapping_reply(x_->c, xcb_get_keyboard_mapping(x_->c, uint8_t(first), uint8_t(count)), nullptr);
    if (!r) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    xcb_keycode_t code = 0;
    for (int k = 0; k < count && !code; ++k)
        for (int j = 0; j < r->keysyms_per_keycode; ++j)
            if (syms[k * r->keysyms_per_keycode + j] == keysym) {
                // The table has one row per keycode, starting at `first`: with first 8 and 7
                // keysyms per row, a match at index 294 is row 42, keycode 50. Valid keycodes
                // start at 8, so 0 can mean "not found".
                code = xcb_keycode_t(first + k);
                break;
            }
    std::free(r);
    if (!code) return;
    xcb_test_fake_input(x_->c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, x_->root, 0, 0, 0);
    xcb_test_fake_input(x_->c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, x_->root, 0, 0, 0);
    xcb_flush(x_->c);
}

// The motion comes first because the button events act where the pointer is; detail 0 makes its
// coordinates absolute.
void XSession::clickAt(const QPoint& p) const {
    xcb_test_fake_input(x_->c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, x_->root, int16_t(p.x()), int16_t(p.y()), 0);
    xcb_test_fake_input(x_->c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, x_->root, 0, 0, 0);
    xcb_test_fake_input(x_->c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, x_->root, 0, 0, 0);
    xcb_flush(x_->c);
}

// qWaitFor() handles Qt events between checks, so this process's own windows can map, close and
// take keys while a test waits.
bool waitUntil(const std::function<bool()>& done, int ms) { return QTest::qWaitFor(done, ms); }

} // namespace xsession
