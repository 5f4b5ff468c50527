#include "QORpktMainUiHelpers.h"

#include "StringGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QWidget>

#include <algorithm>

namespace radio {

QString GetWindowsVersionText(WindowsVersionFlags* flags) {
    if (flags) *flags = WindowsVersionFlags{};
    return QSysInfo::prettyProductName();
}

bool IsWow64() { return false; }

QString ProcessBitsText() { return QStringLiteral("%1-bit").arg(QSysInfo::WordSize); }

namespace {

bool anyInterfaceUp() {
    for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
        const auto f = nif.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : nif.addressEntries())
            if (e.ip().isGlobal() && !e.ip().isLinkLocal()) return true;
    }
    return false;
}

} // namespace

bool IsInternetConnected() {
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (const QNetworkInformation* info = QNetworkInformation::instance()) {
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Online:
        case QNetworkInformation::Reachability::Site: return true;
        case QNetworkInformation::Reachability::Disconnected:
        case QNetworkInformation::Reachability::Local: return false;
        case QNetworkInformation::Reachability::Unknown: break;
        }
    }
    return anyInterfaceUp();
}

bool IsRemovableDrive(const QString& path) {
    const QStorageInfo storage(path);
    if (!storage.isValid()) return false;
    const QString root = storage.rootPath();
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"))) return true;
    // /dev/sdb1 -> /sys/class/block/sdb1 -> .../block/sdb/sdb1; the disk holds "removable".
    const QString dev = QFileInfo(QString::fromLocal8Bit(storage.device())).canonicalFilePath();
    if (!dev.startsWith(QLatin1String("/dev/"))) return false;
    const QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(dev).fileName()).canonicalFilePath();
    if (sys.isEmpty()) return false;
    for (const QString& dir : {sys, QFileInfo(sys).path()}) {
        QFile f(dir + QStringLiteral("/removable"));
        if (f.open(QIODevice::ReadOnly)) return f.read(8).trimmed() == "1";
    }
    return false;
}

void SetGridColour(zent::StringGrid* grid, QPalette::ColorRole role) {
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, QGuiApplication::palette().color(role));
    grid->setPalette(p);
}

void AutoSizeGridColumns(zent::StringGrid* grid) {
    if (!grid) return;
    const QFontMetrics fm = grid->fontMetrics();
    for (int c = 0; c < grid->colCount(); ++c) {
        int widest = 10;
        for (int r = 0; r < grid->rowCount(); ++r) widest = std::max(widest, fm.horizontalAdvance(grid->cells(c, r)));
        grid->setColWidth(c, widest + 5);
    }
}

namespace {

void scaleFont(QWidget* form, double factor) {
    QFont f = form->font();
    if (f.pointSizeF() > 0) f.setPointSizeF(std::max(1.0, f.pointSizeF() * factor));
    else if (f.pixelSize() > 0) f.setPixelSize(std::max(1, int(f.pixelSize() * factor)));
    form->setFont(f);
}

} // namespace

void ScaleFormToScreen(QWidget* form, int designWidth, int designHeight, QSize screen) {
    if (!form || designWidth <= 0 || designHeight <= 0) return;
    if (screen.width() == designWidth) return;
    const qint64 h = qint64(screen.height()) * form->height() / designHeight;
    const qint64 w = qint64(screen.width()) * form->width() / designWidth;
    form->resize(int(std::clamp<qint64>(w, 1, 1 << 20)), int(std::clamp<qint64>(h, 1, 1 << 20)));
    // The layouts place the controls; the text grows or shrinks with the width.
    scaleFont(form, double(screen.width()) / designWidth);
}

void ScaleFormBy(QWidget* form, int num, int den) {
    if (!form || num <= 0 || den <= 0) return;
    form->resize(int(std::clamp<qint64>(qint64(form->width()) * num / den, 1, 1 << 20)),
                 int(std::clamp<qint64>(qint64(form->height()) * num / den, 1, 1 << 20)));
    scaleFont(form, double(num) / den);
}

void ScaleFormToScreen(QWidget* form, int designWidth, int designHeight) {
    QScreen* s = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    ScaleFormToScreen(form, designWidth, designHeight, s->size());
}

bool IsInteger(const QString& text) {
    const QByteArray b = text.toLatin1();
    return IsInteger(std::string_view(b.constData(), size_t(b.size())));
}

bool IsFloat(const QString& text) {
    const QByteArray b = text.toLatin1();
    return IsFloat(std::string_view(b.constData(), size_t(b.size())));
}

bool HasNoLowerCase(const QString& text) {
    const QByteArray b = text.toLatin1();
    return HasNoLowerCase(std::string_view(b.constData(), size_t(b.size())));
}

} // namespace radio
