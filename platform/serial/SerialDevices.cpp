#include "SerialDevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>

namespace zent {

namespace {

// A ttyS node exists for every port the kernel reserved; only one with a UART
// behind it (a type other than 0) is a port. Without the type file (no sysfs)
// the node is taken as it is.
bool isRealBuiltInPort(const QString& sysTtyDir, const QString& name) {
    QFile type(sysTtyDir + QLatin1Char('/') + name + QStringLiteral("/type"));
    if (!type.open(QIODevice::ReadOnly)) return true;
    return type.readAll().trimmed() != "0";
}

// "ttyS10" after "ttyS9": names compare by their letters, then their number.
bool naturalLess(const QString& a, const QString& b) {
    auto split = [](const QString& s) {
        int i = int(s.size());
        while (i > 0 && s.at(i - 1).isDigit()) --i;
        return std::make_pair(s.left(i), s.mid(i).toLongLong());
    };
    return split(a) < split(b);
}

} // namespace

QStringList serialDevices(const QString& devDir, const QString& sysTtyDir) {
    const QDir dev(devDir);
    QStringList nodes = dev.entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                      QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [&](const QString& n) {
                                   return n.startsWith(QLatin1String("ttyS")) && !isRealBuiltInPort(sysTtyDir, n);
                               }),
                nodes.end());
    std::sort(nodes.begin(), nodes.end(), naturalLess);

    // by-id links, each standing for the node it points at.
    QStringList out;
    QSet<QString> named;
    const QDir byId(dev.filePath(QStringLiteral("serial/by-id")));
    for (const QFileInfo& link : byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = QFileInfo(link.symLinkTarget()).fileName();
        if (target.isEmpty() || !link.exists()) continue;   // a dangling link names no device
        out << QDir::cleanPath(link.absoluteFilePath());
        named.insert(target);
    }
    for (const QString& n : nodes)
        if (!named.contains(n)) out << QDir::cleanPath(dev.filePath(n));
    return out;
}

} // namespace zent
