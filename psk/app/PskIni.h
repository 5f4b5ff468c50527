#pragma once
// The terminal's settings file qorpsk.ini. A missing file or key, or a value
// that is not a number where a number belongs, gives the default: no own
// call, offset "0", the "TTC.pal" palette (3), no PTT port, PTT off, no
// macros. A value that cannot be one (binary bytes, far too long) is left
// at its default too, and named in `damaged` so the operator can be told.
//
// Values with blanks at either end are written in double quotes, and one
// pair of enclosing quotes is taken off on reading (as the Windows profile
// functions do), so a macro keeps its leading and trailing blanks.
#include <QString>
#include <QStringList>
#include <array>

namespace zent {

struct PskIni {
    static constexpr int kDefaultTxLimitMinutes = 10;
    static constexpr int kMaxTxLimitMinutes = 120;
    QString call;                    // [General] call
    QString offsetst = QStringLiteral("0");  // [Technical] offsetst
    int color = 3;                   // [Technical] color: 1..4; other numbers select no palette
    int pttCom = 0;                  // [Technical] PTTCOM: 0 none, 1..8; -1 for another number
    QString pttMode;                 // [Technical] PTTMODE: "ON", "OFF" or anything else
    // [Technical] TXLimit: the longest over in minutes (1..120); the
    // transmitter is released when it runs out.
    int txLimitMinutes = kDefaultTxLimitMinutes;
    // [Sound] InputDevice / OutputDevice: the chosen devices by their ids
    // (empty: the system's default); InputName / OutputName: their
    // descriptions, to name a device that is not there now.
    QString soundInput, soundInputName, soundOutput, soundOutputName;
    std::array<QString, 4> macro;    // [Macros] Macro1..Macro4
    std::array<QString, 4> macroName;  // [Macros] Macro1name..Macro4name
    QStringList damaged;             // keys whose stored value could not be used

    bool usePtt() const { return pttMode.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0; }

    static PskIni read(const QString& path);
    // Writes the values into the file at `path`, keeping its other lines:
    // the call and the offset only when not empty, color 1..4 and PTTCOM
    // 0..8 only when they are such, PTTMODE always, and every macro text and
    // name, empty ones too (a cleared macro stays cleared). A file holding
    // binary junk is replaced rather than carried along. Written whole and
    // renamed into place.
    bool write(const QString& path, QString* error = nullptr) const;

    // The waterfall palette file of a color number; empty for none.
    static QString paletteFile(int color);
    // The transmit offset in hertz that an offset text gives: its number, or
    // 0 when it is not one.
    static int offsetHz(const QString& offsetst);
};

}  // namespace zent
