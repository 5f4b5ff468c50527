#pragma once
// A key claimed for the whole display, so that the operator can log from
// another program's window: Alt+Enter, grabbed on the X11 root window.
// Desktops without such a grab (Wayland, no display) refuse it.
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

namespace zent::log1 {

class SystemHotKey : public QObject, public QAbstractNativeEventFilter {
public:
    // Grabs Alt+Enter for as long as `owner` lives and calls `onKey` (from
    // the event loop) on every press. False when the desktop gives no grab
    // or another program holds the key.
    static bool grabAltReturn(QObject* owner, std::function<void()> onKey);
    ~SystemHotKey() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    SystemHotKey(QObject* owner, std::function<void()> onKey);
    std::function<void()> onKey_;
    void* connection_ = nullptr;
    uint32_t root_ = 0;
    uint8_t keycode_ = 0;
};

}  // namespace zent::log1
