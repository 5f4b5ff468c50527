/*
 * Reads the settings file into a PskIni, and writes one back over the file's existing lines.
 * Reading passes each value through a Reader that takes off quotes and refuses text that is too
 * long or holds control characters, then brings numbers into range. Writing strips control
 * characters and adds quotes where the reader would otherwise return something different. The
 * length limits in read() have to stay in step with the fields that edit these values.
 */
#include "PskIni.h"

#include "IniFile.h"

namespace zent {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kTechnical = QStringLiteral("Technical");
const QString kMacros = QStringLiteral("Macros");
const QString kSound = QStringLiteral("Sound");

// Indexes count from 0 and keys from 1: index 0 is "Macro1".
QString macroKey(int i) { return QStringLiteral("Macro%1").arg(i + 1); }
QString macroNameKey(int i) { return QStringLiteral("Macro%1name").arg(i + 1); }

// No line of a settings file is this long; one that is, is junk.
constexpr qsizetype kMaxLine = 8192;

bool hasControl(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) return true;
    return false;
}

QString unquoted(const QString& v) {
    // Both ends must be the same quote character, and one pair goes: ""a"" gives "a". A lone quote
    // mark is shorter than 2 and stays.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

QString quotedIfNeeded(const QString& v) {
    const bool blankEnds = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
    // Quotes are also added when the value itself looks quoted, since reading would take its own
    // pair off: 'x' is written as "'x'" and comes back as 'x'.
    return blankEnds || unquoted(v) != v ? QLatin1Char('"') + v + QLatin1Char('"') : v;
}

// Characters that would break the file's line structure cannot be kept.
QString oneLine(QString v) {
    v.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
    return v;
}

// Reads a text value; one that is too long or holds binary bytes is refused.
class Reader {
public:
    explicit Reader(const QString& path) { ini_.load(path); }
    QString text(const QString& section, const QString& key, qsizetype maxLength, const QString& def = {}) {
        const QString v = unquoted(ini_.readString(section, key));
        // The length is measured after unquoting, so quotes added by write() do not count against
        // the limit.
        if (v.size() > maxLength || hasControl(v)) {
            damaged << key;
            return def;
        }
        return v;
    }
    QStringList damaged;

private:
    IniFile ini_;
};

int smallInteger(const QString& v, int def) {
    bool ok = false;
    const int n = v.trimmed().toInt(&ok, 10);
    // Text such as "3x" or a number too large for int gives def; blanks around the digits are
    // allowed.
    return ok ? n : def;
}

}  // namespace

PskIni PskIni::read(const QString& path) {
    PskIni s;
    Reader r(path);
    s.call = r.text(kGeneral, QStringLiteral("call"), 32);
    const QString offset = r.text(kTechnical, QStringLiteral("offsetst"), 16);
    // An empty or refused offset leaves the "0" the struct starts with.
    if (!offset.isEmpty()) s.offsetst = offset;
    // The range is not checked here: a color of 7 stays 7, paletteFile() answers it with an empty
    // name and write() skips it.
    s.color = smallInteger(r.text(kTechnical, QStringLiteral("color"), 16), 3);
    // Not a number: the default, no port. A number beyond the list: no
    // port either, and the list shows no choice.
    const int port = smallInteger(r.text(kTechnical, QStringLiteral("PTTCOM"), 16), 0);
    s.pttCom = port >= 0 && port <= 8 ? port : -1;
    s.pttMode = r.text(kTechnical, QStringLiteral("PTTMODE"), 16);
    // A limit that is no number or out of range keeps the default: the
    // transmitter is never left without one.
    const int limit = smallInteger(r.text(kTechnical, QStringLiteral("TXLimit"), 16), kDefaultTxLimitMinutes);
    s.txLimitMinutes = limit >= 1 && limit <= kMaxTxLimitMinutes ? limit : kDefaultTxLimitMinutes;
    s.soundInput = r.text(kSound, QStringLiteral("InputDevice"), 512);
    s.soundInputName = r.text(kSound, QStringLiteral("InputName"), 512);
    s.soundOutput = r.text(kSound, QStringLiteral("OutputDevice"), 512);
    s.soundOutputName = r.text(kSound, QStringLiteral("OutputName"), 512);
    for (int i = 0; i < 4; ++i) {
        s.macro[i] = r.text(kMacros, macroKey(i), 4000);
        s.macroName[i] = r.text(kMacros, macroNameKey(i), 64);
    }
    s.damaged = r.damaged;
    return s;
}

bool PskIni::write(const QString& path, QString* error) const {
    IniFile ini;
    ini.load(path);
    for (const QString& line : ini.lines())
        if (hasControl(line) || line.size() > kMaxLine) {
            // The loop must end at once, because this replaces the object whose lines it walks.
            ini = IniFile();  // junk, not settings: start a clean file
            break;
        }
    // Cleaning comes before quoting, since removing a trailing control character can expose a
    // blank that needs quotes.
    if (!call.isEmpty()) ini.writeString(kGeneral, QStringLiteral("call"), quotedIfNeeded(oneLine(call)));
    if (!offsetst.isEmpty()) ini.writeString(kTechnical, QStringLiteral("offsetst"), quotedIfNeeded(oneLine(offsetst)));
    if (color >= 1 && color <= 4) ini.writeInteger(kTechnical, QStringLiteral("color"), color);
    if (pttCom >= 0 && pttCom <= 8) ini.writeInteger(kTechnical, QStringLiteral("PTTCOM"), pttCom);
    // Other stored words are replaced by ON or OFF, as usePtt() reads them.
    ini.writeString(kTechnical, QStringLiteral("PTTMODE"), usePtt() ? QStringLiteral("ON") : QStringLiteral("OFF"));
    ini.writeInteger(kTechnical, QStringLiteral("TXLimit"), txLimitMinutes);
    // Written when empty too: an empty id is the choice of the system default and must replace an
    // earlier device.
    ini.writeString(kSound, QStringLiteral("InputDevice"), quotedIfNeeded(oneLine(soundInput)));
    ini.writeString(kSound, QStringLiteral("InputName"), quotedIfNeeded(oneLine(soundInputName)));
    ini.writeString(kSound, QStringLiteral("OutputDevice"), quotedIfNeeded(oneLine(soundOutput)));
    ini.writeString(kSound, QStringLiteral("OutputName"), quotedIfNeeded(oneLine(soundOutputName)));
    for (int i = 0; i < 4; ++i) {
        ini.writeString(kMacros, macroKey(i), quotedIfNeeded(oneLine(macro[i])));
        ini.writeString(kMacros, macroNameKey(i), quotedIfNeeded(oneLine(macroName[i])));
    }
    return ini.saveAs(path, error);
}

QString PskIni::paletteFile(int color) {
    switch (color) {
        case 1: return QStringLiteral("coldfire.pal");
        case 2: return QStringLiteral("Topo.pal");
        case 3: return QStringLiteral("TTC.pal");
        case 4: return QStringLiteral("grey.pal");
        default: return {};
    }
}

int PskIni::offsetHz(const QString& offsetst) {
    bool ok = false;
    const int hz = offsetst.trimmed().toInt(&ok, 10);
    // "-50" gives -50, a shift downwards; "abc" or an empty text gives 0.
    return ok ? hz : 0;
}

}  // namespace zent
