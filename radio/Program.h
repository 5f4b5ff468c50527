#pragma once
// The ZENT2 program: one running copy, every window created in the order of
// the window table, the main window's creation run.
#include "Windows.h"

#include <QString>

#include <memory>

namespace zent {
class EndSignals;
class InstanceEndpoint;
class ReleaseAtExit;
}

namespace radio {

struct Station;

inline constexpr const char* kServiceName = "ZENT2";
inline constexpr const char* kApplicationTitle = "ZENTII";

// Creates the windows (the main window first) and runs the main window's
// creation. The windows live as long as the returned table.
std::unique_ptr<Windows> CreateWindows(Station& station);

// The single-instance claim: true when this process is the only ZENT2.
// `endpoint` keeps the claim for the life of the process.
bool ClaimSingleInstance(std::unique_ptr<zent::InstanceEndpoint>& endpoint, QString* error = nullptr);

// Every other ending takes the way out of the EXIT menu (the close box's close
// path, "RX;" first, then the application ends): an ending signal (logout,
// shutdown, a closed terminal, Ctrl+C), a CLOSE over the link, and the main
// window destroyed by another program. Either source may be null.
void LeaveOnEndings(TPktForm1& form, zent::EndSignals* endings, zent::InstanceEndpoint* endpoint);

// While the returned object lives, an exit() from inside a library (the X
// connection broke) still releases the transmitter and closes the port.
std::unique_ptr<zent::ReleaseAtExit> ReleaseWhenTheDisplayGoes(TPktForm1& form);

} // namespace radio
