#pragma once
// A real X server with a window manager for tests that need what only a real
// desktop does: stacking of windows, the title bar's close button, input
// focus and key presses that come from the server.
//
//   xsession::XSession* x = xsession::XSession::start(&why);   // before the QApplication
//   if (!x) GTEST_SKIP() << why.toStdString();
//   ... make the QApplication and the windows ...
//   x->closeByTitleBar(window->winId());
//
// start() runs Xvfb (1366x768) on a free display and openbox on it, waits until
// the window manager has taken the screen, and points this process at it
// (DISPLAY, QT_QPA_PLATFORM=xcb), so the QApplication made afterwards uses it.
// Both helpers end with the test program (they are told so when it dies).
//
// Waits are bounded generously (the machine may be busy with other builds);
// every wait returns as soon as its condition holds.
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace xsession {

class XSession {
public:
    // The one session of this test program, started on the first call; null
    // (and `why` says so) when Xvfb or openbox is missing or does not start.
    static XSession* start(QString* why);

    // Managed client windows from bottom to top (_NET_CLIENT_LIST_STACKING).
    std::vector<quint32> stacking() const;
    // True when both are managed and `upper` is stacked above `lower`.
    bool isAbove(WId upper, WId lower) const;
    // True when `upper` shows above `lower` on the screen: their outermost
    // windows (a managed window's frame, or a drop-down itself) in the
    // server's own stacking order.
    bool isAboveOnScreen(WId upper, WId lower) const;
    // True once the window manager lists `w` among its windows.
    bool isManaged(WId w) const;
    // The window that has the input focus (0 when none).
    quint32 focusWindow() const;

    // What the title bar's close button does: asks the window manager to
    // close the window, which sends it WM_DELETE_WINDOW.
    void closeByTitleBar(WId w) const;
    // What a click on a window does: the window manager raises it and gives it focus.
    void activate(WId w) const;
    // A key pressed and released on the keyboard (through XTEST), going to
    // whichever window has the focus.
    void pressKey(quint32 keysym) const;
    // A click of the left mouse button at a point of the screen (through XTEST).
    void clickAt(const QPoint& screenPoint) const;

private:
    XSession() = default;
    bool launch(QString* why);
    struct Connection;
    Connection* x_ = nullptr;
};

// Runs the event loop until `done` holds or `ms` pass; true when it held.
bool waitUntil(const std::function<bool()>& done, int ms = 60000);

} // namespace xsession
