/*
 * Each call opens the settings file afresh, so the object holds nothing but its path and a choice
 * saved elsewhere is seen by the next read. The factories rely on this: they look up the stored id
 * when a device is made, not when the factory is.
 */
#include "AudioChoice.h"

#include <QFileInfo>
#include <QSettings>

namespace zent {
namespace {
const QString kSection = QStringLiteral("Audio");
}

// The same file and form as the port settings keep there.
QByteArray AudioChoice::readId(const QString& key) const {
    QSettings ini(path_, QSettings::IniFormat);
    return ini.value(kSection + QLatin1Char('/') + key).toByteArray();
}

bool AudioChoice::setDevices(const QByteArray& outputId, const QByteArray& inputId, QString* error) {
    QSettings ini(path_, QSettings::IniFormat);
    ini.setValue(kSection + QStringLiteral("/OutputDevice"), outputId);
    ini.setValue(kSection + QStringLiteral("/InputDevice"), inputId);
    // setValue() only queues the change; after sync() status() can tell whether the file took it.
    ini.sync();
    if (ini.status() == QSettings::NoError) return true;
    if (error) *error = QStringLiteral("%1 could not be written").arg(path_);
    return false;
}

QString AudioChoice::program(const QString& key) const {
    QSettings ini(path_, QSettings::IniFormat);
    const QString p = ini.value(kSection + QLatin1Char('/') + key).toString().trimmed();
    // A relative path counts as none configured.
    return QFileInfo(p).isAbsolute() ? p : QString();
}

AudioOutputFactory AudioChoice::outputFactory() const {
    // Copied so that the factory may outlive this object.
    const QString path = path_;
    return [path] { return std::make_unique<DeviceAudioOutput>(AudioChoice(path).outputId()); };
}

AudioInputFactory AudioChoice::inputFactory() const {
    const QString path = path_;
    return [path] { return std::make_unique<DeviceAudioInput>(AudioChoice(path).inputId()); };
}

}  // namespace zent
