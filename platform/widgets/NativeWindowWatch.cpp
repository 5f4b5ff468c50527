#include "NativeWindowWatch.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace zent {

NativeWindowWatch::NativeWindowWatch(QWidget* widget, std::function<void()> gone)
    : QObject(widget), widget_(widget), gone_(std::move(gone)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

NativeWindowWatch::~NativeWindowWatch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool NativeWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (fired_ || !widget_ || eventType != "xcb_generic_event_t") return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(ev);
    // Ours to destroy only while the widget still holds that very window.
    if (d->window != d->event || WId(d->window) != widget_->internalWinId()) return false;
    fired_ = true;
    QTimer::singleShot(0, this, [this] {
        if (gone_) gone_();
    });
    return false;
}

} // namespace zent
