// The serial devices offered to the operator, read from a device folder made
// for the test: by-id names stand for the nodes they point at, built-in ports
// without a UART are left out, and nothing else in the folder is a port.
#include "SerialDevices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DeviceFolder {
    QTemporaryDir root;
    QString dev() const { return root.filePath(QStringLiteral("dev")); }
    QString sys() const { return root.filePath(QStringLiteral("sys")); }
    DeviceFolder() {
        QDir(root.path()).mkpath(QStringLiteral("dev/serial/by-id"));
        QDir(root.path()).mkpath(QStringLiteral("sys"));
    }
    void node(const QString& name) {
        QFile f(dev() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The kernel's UART type of a built-in port (0: none behind it).
    void uart(const QString& name, const char* type) {
        QDir(sys()).mkpath(name);
        QFile f(sys() + QLatin1Char('/') + name + QStringLiteral("/type"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(type);
    }
    void byId(const QString& name, const QString& target) {
        ASSERT_TRUE(QFile::link(QStringLiteral("../../") + target, dev() + QStringLiteral("/serial/by-id/") + name));
    }
    QString at(const QString& rel) const { return QDir::cleanPath(dev() + QLatin1Char('/') + rel); }
};

} // namespace

TEST(SerialDevices, ByIdNamesStandForTheirNodesAndPortsWithoutAUartAreLeftOut) {
    DeviceFolder f;
    ASSERT_TRUE(f.root.isValid());
    for (const char* n : {"ttyS0", "ttyS1", "ttyS10", "ttyS2", "ttyUSB0", "ttyUSB1", "ttyACM0", "tty0", "ttyprintk",
                          "null", "ttyAMA0"})
        f.node(QString::fromLatin1(n));
    f.uart("ttyS0", "4\n");
    f.uart("ttyS1", "0\n");
    f.uart("ttyS2", "4\n");
    f.uart("ttyS10", "4\n");
    f.byId("usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0", "ttyUSB1");
    f.byId("usb-Silicon_Labs_CP2102_0001-if00-port0", "ttyACM0");
    f.byId("usb-Gone_Adapter-if00", "ttyUSB7"); // unplugged: the link dangles
    EXPECT_EQ(zent::serialDevices(f.dev(), f.sys()),
              (QStringList{f.at("serial/by-id/usb-FTDI_FT232R_USB_UART_A9XYZ-if00-port0"),
                           f.at("serial/by-id/usb-Silicon_Labs_CP2102_0001-if00-port0"), f.at("ttyS0"), f.at("ttyS2"),
                           f.at("ttyS10"), f.at("ttyUSB0")}));
}

TEST(SerialDevices, NoByIdFolderNoSysfsAndAnEmptyFolder) {
    QTemporaryDir root;
    const QString dev = root.filePath(QStringLiteral("dev"));
    QDir(root.path()).mkpath(QStringLiteral("dev"));
    // Nothing there: no device, and no guessed COM names either.
    EXPECT_TRUE(zent::serialDevices(dev, root.filePath(QStringLiteral("nosys"))).isEmpty());
    for (const char* n : {"ttyACM1", "ttyS0"}) {
        QFile f(dev + QLatin1Char('/') + QString::fromLatin1(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Without the kernel's type files a built-in port is taken as it is.
    EXPECT_EQ(zent::serialDevices(dev, root.filePath(QStringLiteral("nosys"))),
              (QStringList{QDir::cleanPath(dev + QStringLiteral("/ttyACM1")), QDir::cleanPath(dev + QStringLiteral("/ttyS0"))}));
    // A folder that is not there lists nothing.
    EXPECT_TRUE(zent::serialDevices(root.filePath(QStringLiteral("missing"))).isEmpty());
}
