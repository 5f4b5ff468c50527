#pragma once
// Checks every program's windows share on a real X server: a preview closed
// by either path gives the keyboard back, and a window is above another.
#include "XSession.h"

#include "PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace xsession {

constexpr quint32 kShiftKey = 0xffe1; // XK_Shift_L: reaches the focus widget and changes nothing

// Counts the key presses that reach any widget of `window`.
class KeySpy : public QObject {
public:
    explicit KeySpy(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~KeySpy() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == &window_) ++presses;
        return false;
    }

private:
    QWidget& window_;
};

// The operator clicks `window` and presses a key: true when the key arrives.
inline bool keyReaches(const XSession& x, QWidget& window) {
    if (!waitUntil([&] { return window.isVisible() && x.isManaged(window.winId()); })) return false;
    KeySpy spy(window);
    // On a loaded machine the window manager may let an activation go by
    // (a window closing at the same moment hands the focus elsewhere): ask
    // again until the window has the keyboard, and press again until a key
    // arrives.
    for (int round = 0; round < 4 && spy.presses == 0; ++round) {
        x.activate(window.winId());
        waitUntil([&] { return QApplication::activeWindow() == &window; }, 5000);
        x.pressKey(kShiftKey);
        waitUntil([&] { return spy.presses > 0; }, 5000);
    }
    return spy.presses > 0;
}

enum class ClosePath { QuitMenu, TitleBar };

inline const char* name(ClosePath p) { return p == ClosePath::QuitMenu ? "Quit > Quit" : "title bar"; }

// Waits for the preview on screen, closes it the way given and waits until it has gone.
inline bool closePreview(const XSession& x, zent::PreviewWindow& preview, ClosePath path) {
    if (!waitUntil([&] { return preview.isVisible() && x.isManaged(preview.winId()); })) return false;
    if (path == ClosePath::TitleBar) {
        x.closeByTitleBar(preview.winId());
    } else {
        // Menu texts may carry the letter Alt reaches them by ("&Quit").
        const auto named = [](const QAction* a) { return QString(a->text()).remove(QLatin1Char('&')) == QLatin1String("Quit"); };
        QAction* quit = nullptr;
        for (QAction* menu : preview.menuBar()->actions())
            if (named(menu) && menu->menu())
                for (QAction* a : menu->menu()->actions())
                    if (named(a)) quit = a;
        if (!quit) return false;
        quit->trigger();
    }
    return waitUntil([&] { return !preview.isVisible() && !x.isManaged(preview.winId()); });
}

// Where a box stood while it was up.
struct BoxPlacement {
    bool seen = false;           // a modal box came up and the window manager took it
    bool aboveOwner = false;     // above the window that asked, by the manager's order and on screen
    bool othersStayed = true;    // no window that was below the asking one came above it
};

// Runs `ask` (which shows a modal box through the dialog layer) and, while the
// box is up, looks where it stands; then the box is cancelled.
inline BoxPlacement placementOfBox(const XSession& x, QWidget& owner, const QList<QWidget*>& below,
                                   const std::function<void()>& ask) {
    BoxPlacement p;
    QTimer::singleShot(0, &owner, [&] {
        QWidget* box = nullptr;
        waitUntil([&] {
            box = QApplication::activeModalWidget();
            return box && box->isVisible() && x.isManaged(box->winId());
        });
        if (!box) return;
        p.seen = true;
        // The manager may restack a moment after the box maps: wait for the order to settle.
        p.aboveOwner = waitUntil([&] {
            return x.isAbove(box->winId(), owner.winId()) && x.isAboveOnScreen(box->winId(), owner.winId());
        }, 15000);
        for (QWidget* w : below)
            if (x.isAbove(w->winId(), owner.winId())) p.othersStayed = false;
        if (auto* d = qobject_cast<QDialog*>(box)) d->reject();
    });
    ask();
    return p;
}

} // namespace xsession
