#pragma once
// The serial devices of this computer as an operator would pick them: the
// stable /dev/serial/by-id name of a device where udev made one (it survives
// replugging and names the adapter), else the device node itself
// (/dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0).
#include <QString>
#include <QStringList>

namespace zent {

// `devDir` is the device folder ("/dev"); `sysTtyDir` the kernel's tty class
// folder ("/sys/class/tty"), where a built-in port with no UART behind it
// reports type 0 and is left out. Tests pass folders of their own.
QStringList serialDevices(const QString& devDir = QStringLiteral("/dev"),
                          const QString& sysTtyDir = QStringLiteral("/sys/class/tty"));

} // namespace zent
