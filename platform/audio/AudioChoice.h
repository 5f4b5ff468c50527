#pragma once
// The station's own choice of sound devices and sound programs, kept in
// zent2.ini (section [Audio]) in the station folder. The system's default
// devices are never changed: an empty choice means "the system default".
#include "AudioIo.h"

#include <QString>

namespace zent {

class AudioChoice {
public:
    explicit AudioChoice(QString iniPath) : path_(std::move(iniPath)) {}

    QByteArray outputId() const { return readId(QStringLiteral("OutputDevice")); }
    QByteArray inputId() const { return readId(QStringLiteral("InputDevice")); }
    bool setDevices(const QByteArray& outputId, const QByteArray& inputId, QString* error);

    // An absolute program path set by the operator ("SoundSettings",
    // "SoundEditor"); empty when none is configured.
    QString program(const QString& key) const;

    // Devices as chosen at the moment each is opened.
    AudioOutputFactory outputFactory() const;
    AudioInputFactory inputFactory() const;

private:
    QByteArray readId(const QString& key) const;
    QString path_;
};

}  // namespace zent
