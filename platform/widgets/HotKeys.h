#pragma once
// System-wide hot keys: keys that reach the program while another program
// has the keyboard. On X11 the keys are grabbed on the root window through
// xcb; a session without a global grab (Wayland, no display) has none, and
// the program's own shortcuts are all there is.
#include <Qt>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace zent {

class HotKeyGrab {
public:
    enum class Result {
        Grabbed,      // the key now reaches onPressed from anywhere
        Held,         // another program holds that key
        Unavailable,  // the key has no key code here
    };
    virtual ~HotKeyGrab() = default;
    virtual Result grab(int id, Qt::Key key, Qt::KeyboardModifiers mods) = 0;
    // Lets the key go; the destructor lets every key go.
    virtual void release(int id) = 0;
    // A grabbed key was pressed while none of the program's windows had the keyboard.
    std::function<void(int id)> onPressed;
};

// The session's grab: X11's when the application runs on xcb, else nullptr.
std::unique_ptr<HotKeyGrab> systemHotKeyGrab();

// For tests: keys listed in `held` are refused as held by another program;
// press() delivers a grabbed key.
class FakeHotKeyGrab final : public HotKeyGrab {
public:
    Result grab(int id, Qt::Key key, Qt::KeyboardModifiers mods) override;
    void release(int id) override { grabbed_.erase(id); }
    // False when the key is not grabbed (nothing delivered).
    bool press(int id);
    std::set<Qt::Key> held;
    bool isGrabbed(int id) const { return grabbed_.count(id) > 0; }
    int grabbedCount() const { return int(grabbed_.size()); }

private:
    std::map<int, Qt::Key> grabbed_;
};

} // namespace zent
