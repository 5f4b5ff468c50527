#pragma once
// The texts the terminal puts on the air: macros with their stand-ins and
// the canned calls, and the transmit mode code of each "PSK Mode" item.
#include <QString>

namespace zent::pskSend {

// "%" becomes the own call and "@" a line feed, in one pass over the macro:
// what was put in is never looked at again, so an own call holding "%" or
// "@" goes out as it is. "~" stays: its echo ends the over.
QString expandMacro(const QString& text, const QString& ownCall);

// A call as it may go out inside a message: without "~" (whose echo would
// end the over part-way) and without control characters. The other
// station's call comes from received text, so this matters.
QString plainCall(const QString& call);

// The canned calls, with CALL = the other station's call and MINE = the own
// call, each upper-cased and followed by a blank:
//   Call Station: CR CALL CALL "de " MINE MINE MINE "  PSE K" CR "~"
//   BTU:          CR "BTU  " CALL "de " MINE "~"
//   Call:         CR CALL " de " MINE
QString callStationText(const QString& theirCall, const QString& ownCall);
QString btuText(const QString& theirCall, const QString& ownCall);
QString callText(const QString& theirCall, const QString& ownCall);

// The transmit (and receive) mode code of a "PSK Mode" item: BPSK 0,
// QPSK USB 1, QPSK LSB 2, Tune 3, Tune/CW ID 4, PSK63 8; BPSK without a selection.
int modeCode(int itemIndex);

}  // namespace zent::pskSend
