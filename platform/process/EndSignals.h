#pragma once
// The endings a desktop sends a program: SIGTERM (shutdown, logout), SIGHUP
// (the terminal closed) and SIGINT (Ctrl+C). Left to their default, each one
// ends the process on the spot, with the transmitter possibly keyed. Here the
// signal handler only writes the signal's number into a pipe; the event loop
// reads it and emits received(), so the program leaves by its ordinary close
// path ("RX;" first), on its own thread, with nothing done inside the handler.
//
// One instance per process. Repeated signals while the program is closing
// are ignored (a logout sends SIGHUP and SIGTERM at once); SIGKILL remains the
// way to end a program whose close path hangs.
//
// Making the application object can take a while (a display to reach, a
// loaded machine); a signal in that time would still end the program on the
// spot. main() therefore calls EndSignals::install() as its very first step,
// before the application object exists; the EndSignals made later takes over
// what was caught meanwhile.
#include <QObject>

class QSocketNotifier;

namespace zent {

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

    // Catches the ending signals from now on (needs no event loop); a signal
    // caught before the EndSignals object exists is delivered by it. False
    // when the pipe could not be made (the defaults stay).
    static bool install();

    // False when the pipe or the handlers could not be set up (the defaults stay).
    bool isActive() const { return notifier_ != nullptr; }
    // The first signal taken, 0 before any.
    int firstSignal() const { return first_; }
    // True once an ending signal has come, also one the event loop has not
    // yet delivered (the start asks this between its steps).
    bool endRequested() const;

signals:
    // Emitted from the event loop, once, for the first ending signal.
    void received(int signal);

private:
    void onReadable();

    QSocketNotifier* notifier_ = nullptr;
    int first_ = 0;
};

} // namespace zent
