#pragma once
// Notices when another program destroys a window of ours (`xdotool
// windowclose`, a session tool). The GUI library does not: the widget goes on
// believing it is shown, and a program whose main window is gone keeps
// running unseen. `gone` runs once, from the event loop, after the native
// window of `widget` was destroyed while the widget still owned it (a window
// the program itself destroys or recreates is no news). Only X11 has such
// events; elsewhere nothing is watched.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace zent {

class NativeWindowWatch : public QObject, public QAbstractNativeEventFilter {
public:
    NativeWindowWatch(QWidget* widget, std::function<void()> gone);
    ~NativeWindowWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> widget_;
    std::function<void()> gone_;
    bool fired_ = false;
};

} // namespace zent
